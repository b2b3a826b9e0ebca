/*
 * Gathers small conversions for the kit: bundle id, version codes, dates, language code and
 * optional numbers. Most are independent of each other; date parsing is the one with state, as it
 * remembers the culture that last worked from the full list and tries it early on later calls.
 * Whatever culture reads a date, the result passes through the same check against the present
 * time.
 */
#include "foundation/common/SystemUtils.h"

#include <array>

#include "engine/format/FormatError.h"
#include "engine/format/NumberFormat.h"
#include "platform/Log.h"
#include "platform/SystemInfo.h"

namespace Plumora {
namespace {

constexpr std::string_view kAirPrefix = "air.";

void LogParseFailure(const std::string& error) { platform::Log::Info("DateTime parse failed with error: " + error); }

}  // namespace

std::string SystemUtils::GetBundleID(const std::optional<std::string>& bundleId) {
    std::string id = bundleId && !bundleId->empty() ? *bundleId : platform::SystemInfo::ApplicationIdentifier();
    // Removed once only, and from a given id as well as from the application's own.
    if (std::string_view(id).starts_with(kAirPrefix)) id.erase(0, kAirPrefix.size());
    return id;
}

std::int32_t SystemUtils::ConvertVersionStringToCode(std::string_view version) {
    std::int32_t code = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = version.find('.', start);
        std::string_view part = version.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::optional<int> value = engine::NumberFormat::TryParseInt32(part);
        if (!value) {
            platform::Log::Error(
                "SystemUtils.ConvertVersionStringToCode(string version) - string parameter couldn't be converted into "
                "an int");
            return -1;
        }
        std::int32_t shifted = 0;
        // "1.2.3" runs 1, 1002, 1002003. "3000.0.0" would reach 3000000000, beyond 32 bits, and
        // gives -1. The number of parts sets the scale ("1.2" is just 1002), so compare only codes
        // made from equally long versions.
        if (__builtin_mul_overflow(code, 1000, &shifted) || __builtin_add_overflow(shifted, *value, &code)) {
            platform::Log::Error(
                "SystemUtils.ConvertVersionStringToCode(string version) - CHECKED and CAUGHT: Arithmetic operation "
                "resulted in an overflow.");
            return -1;
        }
        if (end == std::string_view::npos) return code;
        // After a trailing point, start equals the text's length, which substr accepts, yielding
        // an empty last part.
        start = end + 1;
    }
}

std::string SystemUtils::ConvertVersionCodeToString(std::int32_t code) {
    // For 1002003 the middle part is 1002 - 1 * 1000 = 2.
    return std::to_string(code / 1000000) + "_" + std::to_string(code / 1000 - (code / 1000000) * 1000) + "_" +
           std::to_string(code % 1000);
}

// The first culture that reads the text settles the outcome: if validation then rejects the date,
// the default is returned and no further culture is tried.
engine::DateTime SystemUtils::DateTimeParse(std::string_view text, engine::DateTime defaultDate) {
    std::string error;
    if (auto date = engine::DateTime::TryParse(text, engine::Culture::Current(), &error))
        return GetValidatedDate(*date, defaultDate);
    LogParseFailure(error);
    if (current_culture) {
        if (auto date = engine::DateTime::TryParse(text, *current_culture, &error))
            return GetValidatedDate(*date, defaultDate);
        LogParseFailure(error);
    }
    // List order decides: a day-first text whose day is 12 or less reads month-first in an earlier culture.
    for (const engine::Culture& culture : engine::Culture::All()) {
        if (auto date = engine::DateTime::TryParse(text, culture, &error)) {
            // Stores the address of the list's entry, so the cultures in All() must stay in place
            // for the rest of the run.
            current_culture = &culture;
            return GetValidatedDate(*date, defaultDate);
        }
        LogParseFailure(error);
    }
    return defaultDate;
}

engine::DateTime SystemUtils::DateTimeParse(std::string_view text) { return DateTimeParse(text, engine::DateTime::Now()); }

engine::DateTime SystemUtils::GetValidatedDate(engine::DateTime date, engine::DateTime defaultDate) {
    engine::DateTime now = engine::DateTime::Now();
    // Past dates give a negative difference and pass however old they are; exactly seven days
    // ahead does not pass.
    if ((date - now).TotalSeconds() < MAX_DATE_DIFF_SECONDS) return date;
    // With now at 10 May, a date read as 5 December is exchanged to 12 May, two days ahead, and
    // accepted. A day above 12 cannot serve as a month, so the constructor throws and the default
    // is returned.
    try {
        // A date far ahead is often one read with day and month exchanged.
        engine::DateTime exchanged(date.Year(), date.Day(), date.Month(), date.Hour(), date.Minute(), date.Second(), 0,
                                   date.Kind());
        // When the exchange is the later one, this keeps the original date, which has already
        // failed the limit, so the default follows.
        engine::DateTime earlier = exchanged < date ? exchanged : date;
        if ((earlier - now).TotalSeconds() < MAX_DATE_DIFF_SECONDS) return earlier;
        return defaultDate;
    } catch (const engine::ArgumentOutOfRange& e) {
        platform::Log::Info(std::string("GetValidatedDate failed to retrieve alternative date with error: ") + e.what());
        return defaultDate;
    }
}

std::string SystemUtils::GetSystemLanguageISOCode() {
    // Indexed directly by the platform's language number, so the order of entries matters: an
    // insertion would shift every later language.
    static constexpr std::array<std::string_view, 40> codes = {
        "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi",
        "fr", "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt", "no", "pl",
        "pt", "ro", "ru", "sr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi"};
    int language = platform::SystemInfo::Language();
    if (language < 0 || language >= static_cast<int>(codes.size())) return "en";
    return std::string(codes[static_cast<std::size_t>(language)]);
}

std::string SystemUtils::ConvertDoubleNullableToString(std::optional<double> value) {
    // Invariant, so the text means the same to every reader whatever the device's culture.
    return value ? engine::NumberFormat::Format(*value, "R50", engine::Culture::Invariant()) : std::string();
}

// Zero gives "0", so it stays distinct from an empty value's "".
std::string SystemUtils::ConvertIntegerNullableToString(std::optional<std::int32_t> value) {
    return value ? std::to_string(*value) : std::string();
}

}  // namespace Plumora
