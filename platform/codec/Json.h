#pragma once
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/Result.h"

namespace platform {

/// JSON helpers over nlohmann-json that report errors as results instead of throwing.
class Json {
public:
    /// Strict RFC 8259 parse of the whole text: no comments, nothing after the value, raw
    /// control characters and ill-formed UTF-8 in strings rejected. The error keeps the
    /// parser's message (with line and column).
    static Result<nlohmann::json> Parse(std::string_view text);
    /// The same, keeping object members in file order.
    static Result<nlohmann::ordered_json> ParseOrdered(std::string_view text);

    /// Reads and parses a file; a failure is logged as an error naming the file.
    static Result<nlohmann::json> LoadFile(const std::filesystem::path& path);
    static Result<nlohmann::ordered_json> LoadFileOrdered(const std::filesystem::path& path);

    /// Serialises without throwing: ill-formed UTF-8 in strings becomes U+FFFD. `indent` < 0
    /// gives the compact form; otherwise that many `indentChar` per level.
    template <class BasicJson>
    static std::string Dump(const BasicJson& value, int indent = -1, char indentChar = ' ') {
        return value.dump(indent, indentChar, false, nlohmann::detail::error_handler_t::replace);
    }

    /// `object[key]` when it exists and holds a value of type T (numbers must fit T; an integer
    /// also reads as a floating-point T); otherwise `fallback`. Never throws.
    template <class T, class BasicJson>
    static T ReadOr(const BasicJson& object, std::string_view key, T fallback) {
        if (!object.is_object()) return fallback;
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        return ValueOr<T>(*it, std::move(fallback));
    }
    /// Text fields given as literals.
    template <class BasicJson>
    static std::string ReadOr(const BasicJson& object, std::string_view key, const char* fallback) {
        return ReadOr<std::string>(object, key, std::string(fallback));
    }

    /// `value` as T when it holds that type (rules of ReadOr); otherwise `fallback`.
    template <class T, class BasicJson>
    static T ValueOr(const BasicJson& value, T fallback) {
        if constexpr (std::is_same_v<T, bool>) {
            return value.is_boolean() ? value.template get<bool>() : fallback;
        } else if constexpr (std::is_integral_v<T>) {
            if (value.is_number_unsigned()) {
                auto number = value.template get<std::uint64_t>();
                return number <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()) ? static_cast<T>(number)
                                                                                          : fallback;
            }
            if (value.is_number_integer()) {
                auto number = value.template get<std::int64_t>();
                if constexpr (std::is_unsigned_v<T>) {
                    if (number < 0) return fallback;
                    return static_cast<std::uint64_t>(number) <= std::numeric_limits<T>::max() ? static_cast<T>(number)
                                                                                              : fallback;
                } else {
                    return number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max()
                               ? static_cast<T>(number)
                               : fallback;
                }
            }
            return fallback;
        } else if constexpr (std::is_floating_point_v<T>) {
            return value.is_number() ? value.template get<T>() : fallback;
        } else if constexpr (std::is_same_v<T, std::string>) {
            return value.is_string() ? value.template get<std::string>() : fallback;
        } else {
            // Records with their own from_json: a mismatch anywhere inside gives the fallback.
            try {
                return value.template get<T>();
            } catch (const nlohmann::json::exception&) {
                return fallback;
            }
        }
    }
};

}  // namespace platform
