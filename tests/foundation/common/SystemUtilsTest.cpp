/*
 * Covers helpers that read device settings or turn text into values: bundle identifiers, version
 * codes, dates, language codes and nullable numbers. The date tests build on each other, since a
 * parsed date also goes through the validation that GetValidatedDate applies, including its
 * exchange of day and month. Results depend on the fixture's clock and on process-wide state,
 * namely the current culture, the culture remembered by the parser and the system settings. Many
 * cases check the log too, because the number of entries shows which attempts were made.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "engine/format/Culture.h"
#include "foundation/common/SystemUtils.h"
#include "platform/SystemInfo.h"

using engine::Culture;
using engine::DateTime;
using Plumora::SystemUtils;

namespace {

// The fixture's clock: 2026-01-15 10:00:00 UTC, local zone UTC.
class SystemUtilsTest : public testsupport::EngineTest {
protected:
    // A successful DateTimeParse may leave its culture in current_culture, which changes the order
    // of later attempts and so the log counts. The reset before and after keeps each test
    // independent of its neighbours.
    SystemUtilsTest() {
        SystemUtils::current_culture = nullptr;
        Culture::ResetCurrent();
        platform::SystemInfo::Reset();
    }
    ~SystemUtilsTest() override {
        SystemUtils::current_culture = nullptr;
        Culture::ResetCurrent();
        platform::SystemInfo::Reset();
    }
    static std::string ParseError(const std::string& text) {
        return "DateTime parse failed with error: String '" + text + "' was not recognized as a valid DateTime.";
    }
    const DateTime fallback{2000, 1, 1};
};

TEST_F(SystemUtilsTest, BundleIdDropsOnlyALeadingAir) {
    platform::SystemInfoSettings settings;
    settings.applicationIdentifier = "air.com.plumora.pets";
    platform::SystemInfo::SetSettings(settings);
    EXPECT_EQ(SystemUtils::GetBundleID(), "com.plumora.pets");
    // An empty argument counts as no argument: both fall back to the configured application
    // identifier.
    EXPECT_EQ(SystemUtils::GetBundleID(std::string()), "com.plumora.pets");
    EXPECT_EQ(SystemUtils::GetBundleID("air.x.y"), "x.y");
    EXPECT_EQ(SystemUtils::GetBundleID("x.air.y"), "x.air.y");
    // The dot belongs to the prefix, so a name that merely begins with the letters "air" is kept
    // whole.
    EXPECT_EQ(SystemUtils::GetBundleID("airx.y"), "airx.y");
}

TEST_F(SystemUtilsTest, VersionCodes) {
    const std::string parseError =
        "SystemUtils.ConvertVersionStringToCode(string version) - string parameter couldn't be converted into an int";
    const std::string overflowError =
        "SystemUtils.ConvertVersionStringToCode(string version) - CHECKED and CAUGHT: Arithmetic operation resulted "
        "in an overflow.";
    struct Case {
        const char* version;
        int code;
        const std::string* error;
    };
    // Each further part multiplies the code by 1000 and adds itself: "1.2.3" gives 1, 1002,
    // 1002003. A short version is not padded, so "1.2" is 1002. "2147.483.647" lands exactly on
    // the largest int and one more overflows, while "99999999999" does not fit an int as a single
    // part and counts as a parse error.
    const Case cases[] = {
        {"1.2.3", 1002003, nullptr},
        {"2147.483.647", 2147483647, nullptr},
        {"0.0.1", 1, nullptr},
        {"1.2", 1002, nullptr},
        {"7", 7, nullptr},
        {"1.2.3.4", 1002003004, nullptr},
        {"2148.0.0", -1, &overflowError},
        {"2147.483.648", -1, &overflowError},
        {"1.x.3", -1, &parseError},
        {"1..3", -1, &parseError},
        {"", -1, &parseError},
        {"1.2.3-beta", -1, &parseError},
        {"99999999999", -1, &parseError},
    };
    for (const Case& c : cases) {
        // Clearing the log for each case makes the size check count that case's entries alone. The
        // fatal size check then guards the access to the first entry.
        log.Clear();
        EXPECT_EQ(SystemUtils::ConvertVersionStringToCode(c.version), c.code) << c.version;
        if (c.error) {
            ASSERT_EQ(log.entries().size(), 1u) << c.version << "\n" << log.Dump();
            EXPECT_EQ(log.entries()[0].message, *c.error) << c.version;
            EXPECT_EQ(log.entries()[0].type, platform::LogType::Error);
        } else {
            EXPECT_TRUE(log.entries().empty()) << c.version << "\n" << log.Dump();
        }
    }
    EXPECT_EQ(SystemUtils::ConvertVersionCodeToString(1002003), "1_2_3");
    EXPECT_EQ(SystemUtils::ConvertVersionCodeToString(2147483647), "2147_483_647");
    // The way back splits the code by thousands into three parts, so 10000 is 0, 10 and 0, and
    // leading zero parts are written out.
    EXPECT_EQ(SystemUtils::ConvertVersionCodeToString(10000), "0_10_0");
    EXPECT_EQ(SystemUtils::ConvertVersionCodeToString(0), "0_0_0");
}

TEST_F(SystemUtilsTest, ValidatedDates) {
    const DateTime now = DateTime::Now();
    ASSERT_EQ(now, DateTime(2026, 1, 15, 10, 0, 0));
    struct Case {
        DateTime date;
        DateTime expected;
    };
    // A date less than seven days ahead, or past, is kept. Otherwise day and month are exchanged
    // and the same limit applies again; if that fails too, the default is returned. So 1 May
    // 08:30:15 becomes 5 January with its time intact. Seven days are 604800 seconds, which is
    // already too far.
    const Case cases[] = {
        {DateTime(2020, 6, 1), DateTime(2020, 6, 1)},                  // the past
        {now.AddDays(3), now.AddDays(3)},                              // three days ahead
        {now.AddSeconds(604799), now.AddSeconds(604799)},              // just under seven days
        {DateTime(2026, 5, 1, 8, 30, 15), DateTime(2026, 1, 5, 8, 30, 15)},  // exchange lies in the past
        {DateTime(2026, 1, 3).AddYears(1), fallback},                  // 2027-01-03 -> 2027-03-01: both far
        {DateTime(2026, 12, 11), fallback},                            // exchange 2026-11-12 is far too
        {now.AddSeconds(604800), fallback},                            // exactly seven days, day 22
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemUtils::GetValidatedDate(c.date, fallback), c.expected) << c.date.ToString("o");
}

TEST_F(SystemUtilsTest, AFarDateWithADayAbove12GivesTheDefault) {
    // The exchange would need a month 20. The failure is caught and logged, and the caller sees
    // only the default.
    EXPECT_EQ(SystemUtils::GetValidatedDate(DateTime(2026, 5, 20), fallback), fallback);
    EXPECT_EQ(log.Count("GetValidatedDate failed to retrieve alternative date with error: Year, Month, and Day "
                        "parameters describe an un-representable DateTime."),
              1);
}

TEST_F(SystemUtilsTest, DateTimeParseTriesCurrentThenRememberedThenEachCulture) {
    // Day first: the invariant culture (current, and first in the list) cannot read it; de-DE can.
    EXPECT_EQ(SystemUtils::DateTimeParse("25.12.2025 18:00", fallback), DateTime(2025, 12, 25, 18, 0, 0));
    // Two failures: the invariant culture is tried once as the current one and again as the first
    // of the list, before de-DE succeeds and is remembered.
    EXPECT_EQ(log.Count(ParseError("25.12.2025 18:00")), 2) << log.Dump();
    ASSERT_NE(SystemUtils::current_culture, nullptr);
    EXPECT_EQ(SystemUtils::current_culture->name, "de-DE");

    // The remembered culture comes second, so only the current culture's failure is logged.
    log.Clear();
    EXPECT_EQ(SystemUtils::DateTimeParse("26.12.2025", fallback), DateTime(2025, 12, 26));
    EXPECT_EQ(log.entries().size(), 1u) << log.Dump();

    // The current culture comes first even when the remembered one would read the text otherwise.
    log.Clear();
    // The invariant culture reads month first, giving 6 May; en-GB reads day first, giving 5 June.
    // Both dates lie in the past of the fixture's clock, so validation leaves them as parsed.
    EXPECT_EQ(SystemUtils::DateTimeParse("05/06/2025", fallback), DateTime(2025, 5, 6));
    Culture::SetCurrent(*Culture::Find("en-GB"));
    EXPECT_EQ(SystemUtils::DateTimeParse("05/06/2025", fallback), DateTime(2025, 6, 5));
    EXPECT_TRUE(log.entries().empty()) << log.Dump();
}

TEST_F(SystemUtilsTest, DateTimeParseValidatesAndFallsBack) {
    EXPECT_EQ(SystemUtils::DateTimeParse("2026-01-18", fallback), DateTime(2026, 1, 18));
    // The text is read correctly as 1 May, but that is too far ahead, so validation turns it into
    // 5 January. The next text has day 20, which cannot be a month, and gives the default.
    EXPECT_EQ(SystemUtils::DateTimeParse("2026-05-01", fallback), DateTime(2026, 1, 5));
    EXPECT_EQ(SystemUtils::DateTimeParse("2026-05-20", fallback), fallback);

    log.Clear();
    EXPECT_EQ(SystemUtils::DateTimeParse("not a date", fallback), fallback);
    // The current culture, then every culture of the list; nothing remembered.
    EXPECT_EQ(log.Count(ParseError("not a date")), 1 + static_cast<int>(Culture::All().size()));
    EXPECT_EQ(SystemUtils::current_culture, nullptr);

    // Without a default argument the result is the present time; the exact comparison works
    // because the fixture's clock does not move between the two calls.
    EXPECT_EQ(SystemUtils::DateTimeParse("not a date"), DateTime::Now());
}

TEST_F(SystemUtilsTest, LanguageCodes) {
    struct Case {
        int language;
        const char* code;
    };
    // The numbers 40 to 42 and -1 show that values without a language code of their own give "en".
    const Case cases[] = {{0, "af"},  {1, "ar"},  {6, "zh"},  {10, "en"}, {14, "fr"}, {15, "de"}, {26, "no"},
                          {30, "ru"}, {31, "sr"}, {39, "vi"}, {40, "en"}, {41, "en"}, {42, "en"}, {-1, "en"}};
    for (const Case& c : cases) {
        platform::SystemInfoSettings settings;
        settings.language = c.language;
        platform::SystemInfo::SetSettings(settings);
        EXPECT_EQ(SystemUtils::GetSystemLanguageISOCode(), c.code) << c.language;
    }
}

TEST_F(SystemUtilsTest, NullableConversions) {
    // German writes a decimal comma, so the "2.5" below shows that the conversion does not follow
    // the current culture.
    Culture::SetCurrent(*Culture::Find("de-DE"));
    EXPECT_EQ(SystemUtils::ConvertDoubleNullableToString(2.5), "2.5");
    // This sum is not the double nearest to 0.3; it takes 17 significant digits to write it so
    // that it reads back unchanged.
    EXPECT_EQ(SystemUtils::ConvertDoubleNullableToString(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(SystemUtils::ConvertDoubleNullableToString(std::nullopt), "");
    // A missing number becomes 0, so after this conversion a caller can no longer tell it from a
    // real zero.
    EXPECT_EQ(SystemUtils::ConvertDoubleNullableToDouble(std::nullopt), 0.0);
    EXPECT_EQ(SystemUtils::ConvertDoubleNullableToDouble(-1.5), -1.5);
    EXPECT_EQ(SystemUtils::ConvertIntegerNullableToString(-7), "-7");
    EXPECT_EQ(SystemUtils::ConvertIntegerNullableToString(std::nullopt), "");
    EXPECT_EQ(SystemUtils::ConvertIntegerNullableToInteger(std::nullopt), 0);
    EXPECT_EQ(SystemUtils::ConvertIntegerNullableToInteger(12), 12);
}

}  // namespace
