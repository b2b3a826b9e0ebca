/*
 * Converts flags and dates to the integers and text that SavedData holds, and back; it keeps no
 * state, so the keyed calls follow SavedData's rules on Init and threads.
 */
#include "foundation/save/SavedDataHelper.h"

#include <algorithm>

#include "foundation/common/SystemUtils.h"

// A stored 2 reads as true and -1 as false; GetInt's FormatError for other text passes through to
// the caller.
bool SavedDataHelper::GetBool(const std::string& key, bool defaultValue) {
    return SavedData::GetInt(key, defaultValue ? 1 : 0) > 0;
}

void SavedDataHelper::SetBool(const std::string& key, bool value) { SavedData::SetInt(key, value ? 1 : 0); }

void SavedDataHelper::SetDateTime(const std::string& key, engine::DateTime date) {
    SavedData::SetString(key, DateToString(date));
}

std::string SavedDataHelper::DateToString(engine::DateTime date) {
    return date.ToString(DATE_ISO_FORMAT, engine::Culture::Invariant());
}

bool SavedDataHelper::TryGetUnfixedDateTimeByKey(const std::string& key, engine::DateTime& date) {
    return TryGetUnfixedDateTime(SavedData::GetString(key, std::nullopt), date);
}

bool SavedDataHelper::TryGetUnfixedDateTime(const std::optional<std::string>& text, engine::DateTime& date) {
    // Tested first so that a missing date gives the earliest date, not the current time used as
    // default below.
    if (!text || IsBlank(*text)) {
        date = engine::DateTime::MinValue();
        return true;
    }
    if (std::optional<engine::DateTime> exact = engine::DateTime::TryParseRoundTrip(*text)) {
        date = *exact;
        return true;
    }
    date = Plumora::SystemUtils::DateTimeParse(*text, engine::DateTime::Now());
    return false;
}

bool SavedDataHelper::IsBlank(const std::string& text) {
    // Empty text counts as blank, since all_of holds for an empty range.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}
