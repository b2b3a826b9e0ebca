#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/format/Culture.h"
#include "engine/format/DateTime.h"

namespace Plumora {

/// Bundle id, version codes, tolerant date parsing, the device language code and nullable conversions.
/// Main thread only.
class SystemUtils {
public:
    /// How far ahead of now a parsed date may lie: seven days.
    static constexpr std::int32_t MAX_DATE_DIFF_SECONDS = 604800;
    /// The culture that last parsed a date for DateTimeParse, remembered for the run; nullptr before.
    static inline const engine::Culture* current_culture = nullptr;

    /// The given id, or the application identifier when none (or an empty one) is given; a leading "air." removed.
    static std::string GetBundleID(const std::optional<std::string>& bundleId = std::nullopt);
    /// "a.b.c" gives a*1000000 + b*1000 + c (any number of parts, each folded in as code*1000 + part);
    /// -1 with an error log when a part is not a whole number or the code leaves 32 bits.
    static std::int32_t ConvertVersionStringToCode(std::string_view version);
    /// 1002003 gives "1_2_3" (underscores, integer division).
    static std::string ConvertVersionCodeToString(std::int32_t code);

    /// Lenient date read: the current culture, then the remembered culture, then every culture in list order
    /// (the first that reads it is remembered); the result goes through GetValidatedDate. `defaultDate` when
    /// nothing reads it. Each failed try logs "DateTime parse failed with error: " + reason.
    static engine::DateTime DateTimeParse(std::string_view text, engine::DateTime defaultDate);
    /// As above with now (local) as the default.
    static engine::DateTime DateTimeParse(std::string_view text);
    /// A date less than seven days ahead as it is; further ahead, the day-month exchange when that is the earlier
    /// and lies less than seven days ahead; otherwise (or when no exchange exists) `defaultDate`.
    static engine::DateTime GetValidatedDate(engine::DateTime date, engine::DateTime defaultDate);

    /// Two-letter code of the device language ("de"); "en" for any language without one.
    static std::string GetSystemLanguageISOCode();

    /// Shortest round-trip text of the value in the invariant culture, or "" when empty.
    static std::string ConvertDoubleNullableToString(std::optional<double> value);
    static double ConvertDoubleNullableToDouble(std::optional<double> value) { return value.value_or(0.0); }
    static std::string ConvertIntegerNullableToString(std::optional<std::int32_t> value);
    static std::int32_t ConvertIntegerNullableToInteger(std::optional<std::int32_t> value) { return value.value_or(0); }
};

}  // namespace Plumora
