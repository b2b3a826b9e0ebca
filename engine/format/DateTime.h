#pragma once
#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/format/Culture.h"

namespace engine {

/// Whether a date and time is in UTC, in the device's local zone, or in no stated zone.
enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

/// A signed length of time in 100 ns ticks.
struct TimeSpan {
    static constexpr long long TicksPerMillisecond = 10'000;
    static constexpr long long TicksPerSecond = 10'000'000;
    static constexpr long long TicksPerMinute = 60 * TicksPerSecond;
    static constexpr long long TicksPerHour = 60 * TicksPerMinute;
    static constexpr long long TicksPerDay = 24 * TicksPerHour;

    long long ticks = 0;

    /// Rounded to the nearest tick.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds) { return FromSeconds(milliseconds / 1000.0); }
    static TimeSpan FromMinutes(double minutes) { return FromSeconds(minutes * 60.0); }
    static TimeSpan FromHours(double hours) { return FromSeconds(hours * 3600.0); }
    static TimeSpan FromDays(double days) { return FromSeconds(days * 86400.0); }

    double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }
    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
    /// Parts of the span, each with the span's sign (1 day 2 h 3 min 4 s gives Hours() == 2).
    int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>(ticks / TicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks / TicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks / TicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(ticks / TicksPerMillisecond % 1000); }

    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
    constexpr TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
    constexpr TimeSpan operator-() const { return {-ticks}; }
};

/// A date and time of day from 0001-01-01 to 9999-12-31, in 100 ns ticks, with its kind.
/// Comparison and subtraction look at the ticks only, whatever the kinds (as the common platform does).
/// Local times use the zone offset of WallClock::Current().
class DateTime {
public:
    static constexpr long long MaxTicks = 3'155'378'975'999'999'999LL;
    static constexpr long long UnixEpochTicks = 621'355'968'000'000'000LL;

    /// 0001-01-01 00:00:00, unspecified kind (MinValue).
    constexpr DateTime() = default;
    /// Throws ArgumentOutOfRange for a date or time that does not exist (month 13, 30 February, hour 24).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    /// As the constructor, but nullopt instead of an exception.
    static std::optional<DateTime> TryCreate(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    /// Throws ArgumentOutOfRange outside [0, MaxTicks].
    static DateTime FromTicks(long long ticks, DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return FromTicks(MaxTicks); }

    /// Now, from the wall clock: UTC, local, and local midnight.
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();
    /// UTC date of a count of seconds since 1970-01-01 00:00 UTC; throws ArgumentOutOfRange past the range.
    static DateTime FromUnixSeconds(double seconds);
    /// Seconds since 1970-01-01 00:00 UTC; local times are converted first, unspecified ones taken as UTC.
    double ToUnixSeconds() const;

    static bool IsLeapYear(int year);
    /// Days in that month; 0 for a month outside 1-12.
    static int DaysInMonth(int year, int month);

    long long Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    /// 0 Sunday to 6 Saturday.
    int DayOfWeek() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }
    /// 1 to 366.
    int DayOfYear() const;
    /// The same day at midnight, same kind.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return {ticks_ % TimeSpan::TicksPerDay}; }

    /// Arithmetic; each throws ArgumentOutOfRange when the result leaves the representable range.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(long long ticks) const { return Add({ticks}); }
    DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
    DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
    /// Calendar months; the day is clamped to the new month's length (31 January + 1 month = 29 February 2024).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    /// Local time of this instant; a local time is returned as it is, unspecified is taken as UTC.
    DateTime ToLocalTime() const;
    /// UTC of this instant; a UTC time is returned as it is, unspecified is taken as local.
    DateTime ToUniversalTime() const;
    DateTime WithKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }

    friend TimeSpan operator-(DateTime a, DateTime b) { return {a.ticks_ - b.ticks_}; }
    friend DateTime operator+(DateTime a, TimeSpan b) { return a.Add(b); }
    friend DateTime operator-(DateTime a, TimeSpan b) { return a.Add(-b); }
    friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

    /// Text in a custom pattern ("yyyy-MM-dd HH:mm:ss.fff", "HH:mm") or a standard one: "d", "D", "f", "F",
    /// "g", "G" (the default: the culture's short date and long time), "t", "T" (long time), "M", "Y",
    /// "o" (round trip), "s", "u", "U", "r". Throws FormatError for an unknown one-letter format.
    std::string ToString(std::string_view format = {}, const Culture& culture = Culture::Current()) const;
    /// The round-trip ISO 8601 text: "yyyy-MM-ddTHH:mm:ss.fffffff" then "Z" (UTC), "+hh:mm" (local) or nothing.
    std::string ToRoundTripString() const { return ToString("o", Culture::Invariant()); }

    /// Reads exactly the round-trip text. "Z" gives a UTC time, an offset a local time, no zone an unspecified one.
    static std::optional<DateTime> TryParseRoundTrip(std::string_view text);
    /// Lenient read in a culture: ISO dates ("2024-03-05", "2024-03-05T10:00:00.5Z"), or numeric dates in the
    /// culture's field order with any of "/", "-", "." between the fields (a year first when it has four digits;
    /// two-digit years 00-49 are 2000-2049; no year means this year), each optionally followed by a time
    /// "H:mm[:ss[.fffffff]]" with the culture's or "AM"/"PM" designators and a zone ("Z", "+02:00"); a time alone
    /// is today. A zone gives a local time; no zone an unspecified one. nullopt, with the reason in `error`,
    /// for anything else or a date that does not exist.
    static std::optional<DateTime> TryParse(std::string_view text, const Culture& culture = Culture::Current(),
                                            std::string* error = nullptr);
    /// As TryParse; throws FormatError with the reason.
    static DateTime Parse(std::string_view text, const Culture& culture = Culture::Current());

private:
    constexpr DateTime(long long ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}

    long long ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine

/// fmt writes a DateTime with the pattern after the colon, in the current culture: "{0:yyyy-MM-dd HH:mm:ss.fff}".
template <>
struct fmt::formatter<engine::DateTime> {
    std::string_view formatSpec;
    constexpr auto parse(fmt::format_parse_context& ctx) {
        auto it = ctx.begin();
        while (it != ctx.end() && *it != '}') ++it;
        formatSpec = std::string_view(ctx.begin(), static_cast<std::size_t>(it - ctx.begin()));
        return it;
    }
    template <class Context>
    auto format(const engine::DateTime& date, Context& ctx) const {
        std::string text = date.ToString(formatSpec);
        return std::copy(text.begin(), text.end(), ctx.out());
    }
};
