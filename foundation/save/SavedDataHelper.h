#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/format/DateTime.h"
#include "foundation/save/SavedData.h"
#include "platform/codec/Json.h"
#include "platform/Log.h"

/// Conveniences over the saved-data store: flags, dates and JSON records.
class SavedDataHelper {
public:
    /// The round-trip ISO 8601 form ("2026-01-15T10:00:00.0000000Z"), as a DateTime format.
    static constexpr const char* DATE_ISO_FORMAT = "o";

    /// GetInt of 1 or 0 as the default, greater than 0.
    static bool GetBool(const std::string& key, bool defaultValue);
    static void SetBool(const std::string& key, bool value);

    /// Stores DateToString(date).
    static void SetDateTime(const std::string& key, engine::DateTime date);
    /// The round-trip text of the date in the invariant culture.
    static std::string DateToString(engine::DateTime date);
    /// TryGetUnfixedDateTime of the text stored under `key` (none when absent).
    static bool TryGetUnfixedDateTimeByKey(const std::string& key, engine::DateTime& date);
    /// No, empty or blank text: the earliest date and true. Round-trip text: that date and true.
    /// Other text: the lenient parse with now (local) as its default, and false.
    static bool TryGetUnfixedDateTime(const std::optional<std::string>& text, engine::DateTime& date);

    /// The record stored as JSON under `key`; a default T when absent, blank or unreadable (logged).
    template <class T>
    static T GetFromJson(const std::string& key) {
        std::optional<std::string> text = SavedData::GetJSON(key, std::nullopt);
        if (!text || IsBlank(*text)) return T{};
        auto parsed = platform::Json::Parse(*text);
        if (parsed) {
            try {
                return parsed.value().template get<T>();
            } catch (const nlohmann::json::exception& error) {
                platform::Log::Error("SavedDataHelper::GetFromJson: \"" + key + "\" does not hold the record: " +
                                     error.what());
                return T{};
            }
        }
        platform::Log::Error("SavedDataHelper::GetFromJson: \"" + key + "\" is not JSON: " + parsed.error().message);
        return T{};
    }
    /// Stores the record as JSON (SetJSON).
    template <class T>
    static void SetAsJson(const std::string& key, const T& value) {
        SavedData::SetJSON(key, platform::Json::Dump(nlohmann::json(value)));
    }

private:
    static bool IsBlank(const std::string& text);
};
