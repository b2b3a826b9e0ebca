#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/format/Culture.h"
#include "engine/format/NumberFormat.h"
#include "foundation/save/SavedData.h"
#include "platform/Log.h"

/// The text form of one container element. Records provide `std::string ToString() const` and
/// `static bool TryParse(std::string_view text, T& value)`; whole numbers and texts are built in.
template <class T>
struct SaveDataValueText {
    static std::string ToText(const T& value) { return value.ToString(); }
    static bool TryParse(std::string_view text, T& value) { return T::TryParse(text, value); }
};

template <>
struct SaveDataValueText<int> {
    static std::string ToText(int value) { return std::to_string(value); }
    /// Decimal text in the invariant culture (blanks around and a sign allowed); 0 otherwise.
    static bool TryParse(std::string_view text, int& value) {
        std::optional<int> parsed =
            engine::NumberFormat::TryParseInt32(text, engine::Culture::Invariant(), engine::NumberStyles::Integer);
        value = parsed.value_or(0);
        return parsed.has_value();
    }
};

template <>
struct SaveDataValueText<std::string> {
    static std::string ToText(const std::string& value) { return value; }
    /// Every text converts, the empty one included.
    static bool TryParse(std::string_view text, std::string& value) {
        value = std::string(text);
        return true;
    }
};

/// A growable list of values of one type kept under one saved-data key, as one text in which the
/// values are joined by a separator ("1|0|1"). Main thread only.
template <class T>
class SaveDataContainer {
public:
    /// Indexes past this are refused: an index read from damaged data must not exhaust memory.
    static constexpr int MAX_LENGTH = 1 << 16;

    /// The values; index 0 first.
    std::vector<T> savedData;
    /// The saved-data key.
    std::string key;
    /// Placed between values in the saved text. With '\0' every character is one value.
    char separator;
    /// The value of every element added without a value of its own.
    T defaultValue;
    /// Every SetValue saves the container at once.
    bool saveAutomatically;

    /// With `loadInstant`, loads the saved text at once.
    SaveDataContainer(std::string key, T defaultValue, char separator, bool saveAutomatically, bool loadInstant)
        : key(std::move(key)), separator(separator), defaultValue(std::move(defaultValue)),
          saveAutomatically(saveAutomatically) {
        if (loadInstant) Load();
    }
    virtual ~SaveDataContainer() = default;
    SaveDataContainer(const SaveDataContainer&) = default;
    SaveDataContainer(SaveDataContainer&&) = default;
    SaveDataContainer& operator=(const SaveDataContainer&) = default;
    SaveDataContainer& operator=(SaveDataContainer&&) = default;

    /// The element, without growing the list; past the end an error is logged and the default returned.
    T operator[](int index) const {
        if (index < 0 || index >= Length()) {
            platform::Log::Error("SaveDataContainer \"" + key + "\": index " + std::to_string(index) +
                                 " is outside its " + std::to_string(Length()) + " elements");
            return GetDefaultValue();
        }
        return savedData[static_cast<std::size_t>(index)];
    }

    int Length() const { return static_cast<int>(savedData.size()); }

    /// Appends the elements of the saved text to those held.
    void Load() { GetFromString(SavedData::GetString(key, "")); }

    /// Sets element i to newData[i] for every i (growing the list as needed) and saves once.
    void ReplaceAllData(const std::vector<T>& newData) {
        bool automatic = saveAutomatically;
        saveAutomatically = false;
        for (std::size_t i = 0; i < newData.size(); ++i) SetValue(static_cast<int>(i), newData[i]);
        saveAutomatically = automatic;
        Save();
    }

    /// Stores the saved text; a container without elements has none and is not saved.
    void Save() {
        if (savedData.empty()) {
            platform::Log::Error("SaveDataContainer \"" + key + "\" has no elements; not saved");
            return;
        }
        SavedData::SetString(key, ToString());
    }

    /// Grows the list to hold the index, sets the element, saves when saving automatically.
    void SetValue(int index, T value) {
        if (!CheckIndex(index)) return;
        TryExpandArray(index);
        savedData[static_cast<std::size_t>(index)] = std::move(value);
        if (saveAutomatically) Save();
    }

    /// Grows the list to hold the index (new elements are defaults, not saved here), returns the element.
    T GetValue(int index) {
        if (!CheckIndex(index)) return GetDefaultValue();
        TryExpandArray(index);
        return savedData[static_cast<std::size_t>(index)];
    }

    /// Appends defaults, each from its own GetDefaultValue call, until the index exists.
    void TryExpandArray(int index) {
        while (Length() < index + 1) savedData.push_back(GetDefaultValue());
    }

    virtual T GetDefaultValue() const { return defaultValue; }

    /// The saved text: each element followed by the separator, without the last separator.
    virtual std::string ToString() const {
        std::string text;
        for (const T& value : savedData) {
            text += SaveDataValueText<T>::ToText(value);
            // With '\0' the elements are one character each and stand side by side.
            if (separator != '\0') text += separator;
        }
        if (separator != '\0' && !text.empty()) text.pop_back();
        return text;
    }

    /// Parses a saved text and appends its elements; a piece that does not convert becomes the
    /// default, logged unless it is empty.
    void GetFromString(std::string_view value) {
        if (separator == '\0') {
            for (char c : value) {
                T element;
                if (TryParse(std::string_view(&c, 1), element)) {
                    savedData.push_back(std::move(element));
                } else {
                    savedData.push_back(GetDefaultValue());
                    if (c != '\0') platform::Log::Error(std::string("Couldn't parse value from ") + c);
                }
            }
            return;
        }
        std::size_t start = 0;
        while (true) {
            std::size_t end = value.find(separator, start);
            std::string_view piece = value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            T element;
            if (TryParse(piece, element)) {
                savedData.push_back(std::move(element));
            } else {
                savedData.push_back(GetDefaultValue());
                if (!piece.empty()) platform::Log::Error("Couldn't parse value from " + std::string(piece));
            }
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }

    /// Converts one element text; false (and the zero value) when it does not convert.
    static bool TryParse(std::string_view input, T& value) { return SaveDataValueText<T>::TryParse(input, value); }

private:
    bool CheckIndex(int index) const {
        if (index >= 0 && index < MAX_LENGTH) return true;
        platform::Log::Error("SaveDataContainer \"" + key + "\": index " + std::to_string(index) + " refused");
        return false;
    }
};
