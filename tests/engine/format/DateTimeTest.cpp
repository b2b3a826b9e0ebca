/*
 * Checks DateTime and TimeSpan: calendar arithmetic on ticks, the wall clock and local offset, and
 * text written and read by culture. The DateTimeValue tests need no clock. The DateTimeTest
 * fixture installs a fake clock in a process-wide slot, and its tests set the local offset on it
 * before asking for local times. Comparing two DateTime values ignores their kind, so tests that
 * care about the kind check it on its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/format/DateTime.h"
#include "engine/format/FormatError.h"
#include "engine/core/WallClock.h"

using engine::Culture;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

namespace {

const Culture& C(const char* name) { return *Culture::Find(name); }

// 2026-01-15 10:00:00 UTC on a fixed clock; the local zone is set per test.
class DateTimeTest : public ::testing::Test {
protected:
    // The local offset starts at zero, so tests that set none see local time equal to UTC.
    DateTimeTest() : clock(std::make_shared<engine::FakeWallClock>(1768471200.0, 0)) {
        engine::WallClock::SetCurrent(clock);
    }
    // Clock and current culture are both process-wide. Clearing them here also works when a failed
    // ASSERT leaves the test early.
    ~DateTimeTest() override {
        engine::WallClock::SetCurrent(nullptr);
        Culture::ResetCurrent();
    }
    // The same object that DateTime reads, so a new offset or an advance shows in the next call.
    std::shared_ptr<engine::FakeWallClock> clock;
};

TEST(DateTimeValue, CalendarAndTicks) {
    EXPECT_EQ(DateTime().Ticks(), 0);
    EXPECT_EQ(DateTime::MinValue(), DateTime(1, 1, 1));
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // A tick is 100 nanoseconds. The last tick of the year 9999 ends in .9999999 seconds, and .999
    // is 9999 ticks short of that.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks(), DateTime::MaxTicks - 9999);
    DateTime d(2024, 2, 29, 13, 45, 30, 250);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 45);
    EXPECT_EQ(d.Second(), 30);
    EXPECT_EQ(d.Millisecond(), 250);
    EXPECT_EQ(d.DayOfWeek(), 4);  // Thursday
    // 31 days of January plus 29 of February.
    EXPECT_EQ(d.DayOfYear(), 60);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), 1);  // Monday
    EXPECT_EQ(d.Date(), DateTime(2024, 2, 29));
    // 1900 divides by 100 but not by 400, so it is no leap year; 2000 divides by 400 and is one.
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
}

TEST(DateTimeValue, InvalidPartsAreRefused) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
    };
    // Each row steps just one past a single limit, such as 29 February in a common year, hour 24
    // or second 60. The constructor must throw and TryCreate must return empty for the same parts.
    const Case cases[] = {{2023, 2, 29, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0}, {2024, 0, 1, 0, 0, 0, 0},
                          {2024, 4, 31, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0},
                          {2024, 1, 1, 24, 0, 0, 0}, {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0},
                          {2024, 1, 1, 0, 0, 0, 1000}};
    for (const Case& c : cases) {
        EXPECT_THROW(DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms), engine::ArgumentOutOfRange) << c.y << "-" << c.mo;
        EXPECT_FALSE(DateTime::TryCreate(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms)) << c.y << "-" << c.mo;
    }
    try {
        DateTime(2024, 20, 5);
    } catch (const engine::ArgumentOutOfRange& e) {
        EXPECT_STREQ(e.what(), "Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    // Tick 0 is the earliest value, so there is nothing below it.
    EXPECT_THROW(DateTime::FromTicks(-1), engine::ArgumentOutOfRange);
}

TEST(DateTimeValue, ArithmeticAndComparison) {
    DateTime a(2024, 3, 5, 10, 0, 0);
    DateTime b = a.AddSeconds(90.5);
    EXPECT_EQ((b - a).TotalSeconds(), 90.5);
    EXPECT_EQ((a - b).TotalSeconds(), -90.5);
    EXPECT_EQ(b, DateTime(2024, 3, 5, 10, 1, 30, 500));
    // Five days back from 5 March crosses into February, which has 29 days in 2024.
    EXPECT_EQ(a.AddDays(-5), DateTime(2024, 2, 29, 10, 0, 0));
    EXPECT_EQ(a + TimeSpan::FromHours(14), DateTime(2024, 3, 6));
    // When the target month is shorter, the day is cut to its last day instead of spilling into
    // the next month. Adding a year to 29 February works the same way.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_LT(a, b);
    // Kinds do not take part in comparing.
    EXPECT_EQ(a.WithKind(DateTimeKind::Utc), a.WithKind(DateTimeKind::Local));
    // Stepping past either end of the range throws; the tick count does not wrap.
    EXPECT_THROW(DateTime::MaxValue().AddSeconds(1), engine::ArgumentOutOfRange);
    EXPECT_THROW(DateTime::MinValue().AddTicks(-1), engine::ArgumentOutOfRange);
    // 93784.5 seconds are 86400 + 7200 + 180 + 4.5, that is 1 day, 2 hours, 3 minutes and 4.5
    // seconds. Days to Milliseconds return these parts, while TotalMinutes returns the whole span,
    // 93784.5 / 60.
    TimeSpan span = TimeSpan::FromSeconds(93784.5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 1563.075);
}

TEST_F(DateTimeTest, NowComesFromTheWallClock) {
    clock->SetLocalOffsetMinutes(90);
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2026, 1, 15, 10, 0, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    // 10:00 UTC plus the 90 minute offset.
    EXPECT_EQ(DateTime::Now(), DateTime(2026, 1, 15, 11, 30, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2026, 1, 15));
    // Advance takes seconds, so this is 250 milliseconds. The whole-seconds reading below drops
    // them.
    clock->Advance(0.25);
    EXPECT_EQ(DateTime::UtcNow().Millisecond(), 250);
    EXPECT_EQ(clock->UtcNowMillisecond(), 250);
    EXPECT_EQ(clock->UtcNowUnixSecondsWhole(), 1768471200);
}

TEST_F(DateTimeTest, UnixSecondsAndZones) {
    clock->SetLocalOffsetMinutes(120);
    EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime(1970, 1, 1));
    EXPECT_EQ(DateTime::FromUnixSeconds(1768471200.5), DateTime(2026, 1, 15, 10, 0, 0, 500));
    DateTime local(2026, 1, 15, 12, 0, 0, 0, DateTimeKind::Local);
    // A Local value has the offset taken off first: 12:00 less 120 minutes is 10:00 UTC.
    EXPECT_EQ(local.ToUnixSeconds(), 1768471200.0);
    EXPECT_EQ(local.ToUniversalTime(), DateTime(2026, 1, 15, 10, 0, 0));
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    DateTime utc(2026, 1, 15, 10, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToLocalTime(), local);
    EXPECT_EQ(utc.ToLocalTime().Kind(), DateTimeKind::Local);
    // Converting to the kind a value already has must not shift it a second time.
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToLocalTime(), local);
    // Unspecified counts as UTC for Unix seconds.
    EXPECT_EQ(DateTime(2026, 1, 15, 10, 0, 0).ToUnixSeconds(), 1768471200.0);
    // 1e12 seconds is more than 31,000 years, far past the year 9999.
    EXPECT_THROW(DateTime::FromUnixSeconds(1e12), engine::ArgumentOutOfRange);
}

struct TextCase {
    const char* format;
    const char* culture;
    const char* expected;
};

TEST_F(DateTimeTest, FormatsPatternsAndStandardForms) {
    // 1234567 ticks are 0.1234567 seconds, so each of the seven fraction digits is different.
    DateTime d = DateTime(2024, 3, 5, 14, 7, 9).AddTicks(1234567);
    // A single letter picks a standard form, and longer text is a pattern. In a pattern "/" stands
    // for the culture's date separator, so dd/MM/yyyy gives dots in German, while "-" stays as
    // written. Quotes and the backslash keep letters literal. The "s" form ignores the culture.
    const TextCase cases[] = {
        {"yyyy-MM-dd HH:mm:ss.fff", "", "2024-03-05 14:07:09.123"},
        {"yyyy-MM-dd HH:mm:ss", "", "2024-03-05 14:07:09"},
        {"HH:mm", "", "14:07"},
        {"T", "", "14:07:09"},
        {"T", "en-US", "2:07:09 PM"},
        {"T", "de-DE", "14:07:09"},
        {"t", "en-US", "2:07 PM"},
        {"G", "", "03/05/2024 14:07:09"},
        {"G", "en-US", "3/5/2024 2:07:09 PM"},
        {"G", "de-DE", "05.03.2024 14:07:09"},
        {"G", "ja-JP", "2024/03/05 14:07:09"},
        {"d", "en-GB", "05/03/2024"},
        {"d", "nl-NL", "5-3-2024"},
        {"D", "en-US", "Tuesday, March 5, 2024"},
        {"D", "de-DE", "Dienstag, 5. M\u00e4rz 2024"},
        {"dd/MM/yyyy", "de-DE", "05.03.2024"},
        {"ss.FFF", "", "09.123"},
        {"ss.fffffff", "", "09.1234567"},
        {"yy M d h tt", "", "24 3 5 2 PM"},
        {"yyyy'-'MM 'at' H\\h", "", "2024-03 at 14h"},
        {"ddd MMM", "fr-FR", "mar. mars"},
        {"s", "de-DE", "2024-03-05T14:07:09"},
        {"u", "", "2024-03-05 14:07:09Z"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(d.ToString(c.format, C(c.culture)), c.expected) << c.format << " in \"" << c.culture << '"';
    // Hour 0 is written as 12 on the 12-hour clock. FFF drops trailing zeros, and with no fraction
    // left the point goes too.
    EXPECT_EQ(DateTime(2024, 3, 5, 0, 30, 5).ToString("h:mm tt ss.FFF", C("en-US")), "12:30 AM 05");
    EXPECT_THROW(d.ToString("Q"), engine::FormatError);
    Culture::SetCurrent(C("en-US"));
    // Without arguments ToString writes the "G" form in the current culture.
    EXPECT_EQ(d.ToString(), "3/5/2024 2:07:09 PM");
    // Only the first colon ends the argument index; the later ones belong to the date pattern.
    EXPECT_EQ(fmt::format("\nCurrent time: {0:yyyy-MM-dd HH:mm:ss.fff}   ", d), "\nCurrent time: 2024-03-05 14:07:09.123   ");
}

TEST_F(DateTimeTest, RoundTripTextKeepsTicksAndKind) {
    DateTime d = DateTime(2024, 3, 5, 14, 7, 9).AddTicks(1234567);
    EXPECT_EQ(d.WithKind(DateTimeKind::Utc).ToRoundTripString(), "2024-03-05T14:07:09.1234567Z");
    EXPECT_EQ(d.ToRoundTripString(), "2024-03-05T14:07:09.1234567");
    clock->SetLocalOffsetMinutes(90);
    EXPECT_EQ(d.WithKind(DateTimeKind::Local).ToRoundTripString(), "2024-03-05T14:07:09.1234567+01:30");
    clock->SetLocalOffsetMinutes(-300);
    EXPECT_EQ(d.WithKind(DateTimeKind::Local).ToRoundTripString(), "2024-03-05T14:07:09.1234567-05:00");

    // The offset is still -300 here, so the Local text ends in -05:00 and matches the local zone
    // when read back, which leaves the ticks unchanged.
    for (DateTimeKind kind : {DateTimeKind::Utc, DateTimeKind::Local, DateTimeKind::Unspecified}) {
        DateTime original = d.WithKind(kind);
        std::optional<DateTime> back = DateTime::TryParseRoundTrip(original.ToRoundTripString());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->Ticks(), original.Ticks());
        EXPECT_EQ(back->Kind(), kind);
    }
    // Another zone's offset is turned into local time.
    clock->SetLocalOffsetMinutes(0);
    // 14:07:09 at +02:00 is 12:07:09 UTC, which is also local time under the zero offset.
    std::optional<DateTime> other = DateTime::TryParseRoundTrip("2024-03-05T14:07:09.0000000+02:00");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(*other, DateTime(2024, 3, 5, 12, 7, 9));
    EXPECT_EQ(other->Kind(), DateTimeKind::Local);

    // The round-trip reader is strict: seven fraction digits, a "T" between date and time, a real
    // calendar date, two-digit offset hours and nothing left over.
    for (const char* bad : {"2024-03-05T14:07:09.123456Z", "2024-03-05 14:07:09.1234567", "2024-02-30T14:07:09.0000000",
                            "2024-03-05T14:07:09.0000000+2:00", "2024-03-05T14:07:09.0000000X", ""})
        EXPECT_FALSE(DateTime::TryParseRoundTrip(bad)) << bad;
}

struct ParseCase {
    const char* text;
    const char* culture;
    // Empty means the text must be refused.
    std::optional<DateTime> expected;
};

TEST_F(DateTimeTest, LenientParseByCulture) {
    const std::optional<DateTime> none;
    // Dates that start with a four-digit year read the same in each culture tried; others follow
    // the culture's order, so 03/05/2024 is 5 March or 3 May. Two-digit years 99 and 30 become
    // 1999 and 2030. A missing year or date is filled from the fake clock, so "14:07" falls on 15
    // January 2026. An offset is converted to local time: 10:20:30+02:00 becomes 08:20:30.
    const ParseCase cases[] = {
        {"2024-03-05", "", DateTime(2024, 3, 5)},
        {"  2024-03-05 14:07 ", "de-DE", DateTime(2024, 3, 5, 14, 7, 0)},
        {"2024-03-05T10:20:30.5Z", "", DateTime(2024, 3, 5, 10, 20, 30, 500)},
        {"2024-03-05T10:20:30+02:00", "", DateTime(2024, 3, 5, 8, 20, 30)},
        {"03/05/2024", "", DateTime(2024, 3, 5)},
        {"03/05/2024", "en-GB", DateTime(2024, 5, 3)},
        {"05.03.2024 14:30", "de-DE", DateTime(2024, 3, 5, 14, 30, 0)},
        {"05.03.2024 14:30:15,25", "de-DE", DateTime(2024, 3, 5, 14, 30, 15, 250)},
        {"3/5/2024 2:07:09 PM", "en-US", DateTime(2024, 3, 5, 14, 7, 9)},
        {"3/5/2024 12:07 am", "en-US", DateTime(2024, 3, 5, 0, 7, 0)},
        {"2024/03/05 14:07:09", "ja-JP", DateTime(2024, 3, 5, 14, 7, 9)},
        {"5-3-2024", "nl-NL", DateTime(2024, 3, 5)},
        {"24.12.99", "de-DE", DateTime(1999, 12, 24)},
        {"1.1.30", "de-DE", DateTime(2030, 1, 1)},
        {"05.03.", "de-DE", DateTime(2026, 3, 5)},
        {"14:07", "", DateTime(2026, 1, 15, 14, 7, 0)},
        {"25/12/2024", "", none},
        {"31/02/2024", "en-GB", none},
        {"2024-03-05 25:00", "", none},
        {"13:61", "", none},
        {"3/5/2024 13:00 PM", "en-US", none},
        {"hello", "", none},
        {"", "", none},
        {"2024", "", none},
        {"2024-03-05 10:00 tomorrow", "", none},
        {"9999-12-31T23:59:59.99999999", "", none},  // the rounded fraction passes the last tick
    };
    for (const ParseCase& c : cases) {
        std::optional<DateTime> got = DateTime::TryParse(c.text, C(c.culture));
        // Must come before the values are compared: once both sides agree on having a value, a
        // parsed result means the expected one can be dereferenced too.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << '"' << c.text << "\" in \"" << c.culture << '"';
        if (got) {
            EXPECT_EQ(*got, *c.expected) << '"' << c.text << "\" in \"" << c.culture << '"';
        }
    }
    // A zone mark makes the result Local even without a time of day; text without one stays
    // Unspecified.
    EXPECT_EQ(DateTime::TryParse("2024-03-05Z", Culture::Invariant())->Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::TryParse("2024-03-05", Culture::Invariant())->Kind(), DateTimeKind::Unspecified);
    std::string error;
    // The error argument is optional and receives a message that quotes the input. Parse reports
    // the same failure by throwing.
    EXPECT_FALSE(DateTime::TryParse("soon", Culture::Invariant(), &error));
    EXPECT_EQ(error, "String 'soon' was not recognized as a valid DateTime.");
    EXPECT_THROW(DateTime::Parse("soon"), engine::FormatError);
}

TEST_F(DateTimeTest, DefaultTextFormReadsBackInTheCurrentCulture) {
    clock->SetLocalOffsetMinutes(60);
    // These names cover all three date orders.
    for (const char* name : {"", "en-US", "de-DE", "ja-JP"}) {
        Culture::SetCurrent(C(name));
        DateTime now = DateTime::Now();
        // The default text has no fraction of a second, so equality holds only because the fake
        // clock stands on a whole second. The kind is not in the text and is not compared.
        EXPECT_EQ(DateTime::Parse(now.ToString()), now) << name;
    }
}

}  // namespace
