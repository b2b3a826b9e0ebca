/*
 * Turns tick counts into calendar fields and text, and text back into tick counts. A DateTime
 * holds ticks since 0001-01-01 plus a kind; the civil-date helpers convert between day numbers and
 * year, month and day, and everything else builds on them. ToString maps a one-letter format to a
 * pattern and hands it to FormatCustom, which walks the pattern run by run. Reading has two ways
 * in: a strict one for the round-trip form and a lenient, culture-aware one that moves a cursor
 * over the text. Local times depend on the offset that WallClock reports for an instant.
 */
#include "engine/format/DateTime.h"

#include <algorithm>
#include <cmath>

#include "engine/format/FormatError.h"
#include "engine/core/WallClock.h"

namespace engine {
namespace {

constexpr long long kTicksPerDay = TimeSpan::TicksPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, int m, int d) {
    // January and February count as the last months of the year before, which puts the leap day at
    // the very end of a counted year.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years, where C++ would
    // round toward zero.
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    // Day of the year counted from 1 March, with 153 days to every five months: for 1 May, (153 *
    // 2 + 2) / 5 + 0 = 61, the days of March and April.
    long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

// The inverse of DaysFromCivil; the two must keep the same March-based year and the same shift.
Civil CivilFromDays(long long z) {
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    // Takes out the leap days before dividing, so the last day of a long year does not spill into
    // the next. For day 0, doe is 135080 and yoe comes out as 369.
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February get back the year that the March-based count took from them.
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

constexpr long long kDaysTo1970 = 719162;  // from 0001-01-01

// Ticks are never negative in a valid DateTime, so the plain division gives the whole days
// elapsed.
Civil CivilOf(long long ticks) { return CivilFromDays(ticks / kTicksPerDay - kDaysTo1970); }

const char* kOutOfRange = "The added or subtracted value results in an un-representable DateTime.";

// The offset is what must be added to UTC to get local time, and it belongs to the given instant,
// since it can change during the year.
long long LocalOffsetTicks(double unixSeconds) {
    return static_cast<long long>(WallClock::Current()->LocalOffsetMinutes(unixSeconds)) * TimeSpan::TicksPerMinute;
}

double UnixSecondsOfTicks(long long ticks) {
    return static_cast<double>(ticks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
}

// Used by the zone conversions, so that a time close to either end of the range stops at the end
// instead of becoming invalid.
long long ClampTicks(long long ticks) { return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks); }

// Offset text "+hh:mm" of a local (or unspecified) time.
std::string OffsetText(const DateTime& date, int digitsStyle) {
    long long offset = 0;
    // The offset is the distance to the same instant in UTC: local 12:00 against 10:00 gives two
    // hours. An Unspecified time is treated as local by ToUniversalTime.
    if (date.Kind() != DateTimeKind::Utc) offset = date.Ticks() - date.ToUniversalTime().Ticks();
    long long minutes = offset / TimeSpan::TicksPerMinute;
    std::string out = minutes < 0 ? "-" : "+";
    if (minutes < 0) minutes = -minutes;
    long long hours = minutes / 60;
    std::string h = std::to_string(hours);
    // Style 1 writes "+2", style 2 "+02" and style 3 "+02:00".
    if (digitsStyle >= 2 && h.size() < 2) h.insert(0, "0");
    out += h;
    if (digitsStyle >= 3) {
        std::string m = std::to_string(minutes % 60);
        if (m.size() < 2) m.insert(0, "0");
        out += ":" + m;
    }
    return out;
}

// The width is a minimum: 7 at width 2 gives "07", while 2024 at width 2 stays whole.
std::string Padded(long long value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

// Takes the continuation bytes along, because half a UTF-8 character would make the output
// invalid.
std::string FirstCharacter(const std::string& text) {
    if (text.empty()) return text;
    std::size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
    return text.substr(0, n);
}

// Takes one run of equal characters at a time; the length of the run selects the form of the
// field. Cases that stand for a single character, or that consume more than the run, set run
// themselves, since it is the distance the loop moves on.
std::string FormatCustom(const DateTime& date, std::string_view pattern, const Culture& culture) {
    std::string out;
    int year = date.Year(), month = date.Month(), day = date.Day();
    // Between 0 and 9999999, thus seven decimal digits of a second.
    long long fraction = date.Ticks() % TimeSpan::TicksPerSecond;
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        int n = static_cast<int>(run);
        switch (c) {
            case 'd':
                // The name arrays start with Sunday, and the value of DayOfWeek must count the
                // same way.
                if (n <= 2) out += Padded(day, n);
                else if (n == 3) out += culture.abbreviatedDayNames[static_cast<std::size_t>(date.DayOfWeek())];
                else out += culture.dayNames[static_cast<std::size_t>(date.DayOfWeek())];
                break;
            case 'M':
                if (n <= 2) out += Padded(month, n);
                else if (n == 3) out += culture.abbreviatedMonthNames[static_cast<std::size_t>(month - 1)];
                else out += culture.monthNames[static_cast<std::size_t>(month - 1)];
                break;
            case 'y':
                // For 2005, "y" gives 5, "yy" gives 05 and "yyyy" gives 2005.
                if (n == 1) out += std::to_string(year % 100);
                else if (n == 2) out += Padded(year % 100, 2);
                else out += Padded(year, n);
                break;
            case 'h': {
                // Hours 0 and 12 both leave remainder 0 and are written as 12.
                int h = date.Hour() % 12;
                out += Padded(h == 0 ? 12 : h, std::min(n, 2));
                break;
            }
            case 'H': out += Padded(date.Hour(), std::min(n, 2)); break;
            case 'm': out += Padded(date.Minute(), std::min(n, 2)); break;
            case 's': out += Padded(date.Second(), std::min(n, 2)); break;
            case 'f':
            case 'F': {
                // A tick is the seventh decimal, so there are no further digits to write.
                if (n > 7) throw FormatError("Input string was not in a correct format.");
                // Cuts instead of rounding: with "fff" the divisor is 10000, and 1239999 gives
                // "123".
                long long divisor = 1;
                for (int k = n; k < 7; ++k) divisor *= 10;
                std::string digits = Padded(fraction / divisor, n);
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // An empty "F" fraction also drops the point before it.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't': {
                const std::string& designator = date.Hour() < 12 ? culture.amDesignator : culture.pmDesignator;
                out += n == 1 ? FirstCharacter(designator) : designator;
                break;
            }
            case 'K':
                // An Unspecified time writes nothing for 'K'.
                if (date.Kind() == DateTimeKind::Utc) out += "Z";
                else if (date.Kind() == DateTimeKind::Local) out += OffsetText(date, 3);
                break;
            case 'z': out += OffsetText(date, std::min(n, 3)); break;
            case 'g': out += "A.D."; break;
            // Every colon stands for one separator, so a run of two must not be swallowed as one.
            case ':': out += culture.timeSeparator; run = 1; break;
            case '/': out += culture.dateSeparator; run = 1; break;
            case '\'':
            case '"': {
                // A missing closing quote makes the rest of the pattern literal. The distance
                // covers both quotes, three characters for 'T'.
                std::size_t end = pattern.find(c, i + 1);
                if (end == std::string_view::npos) end = pattern.size();
                out += pattern.substr(i + 1, end - i - 1);
                run = end + 1 - i;
                break;
            }
            case '\\':
                // The next character is copied whatever it means; a backslash at the very end
                // writes nothing.
                if (i + 1 < pattern.size()) out += pattern[i + 1];
                run = 2;
                break;
            // Writes nothing itself. It makes a single field usable as a custom pattern: "%d" has
            // two characters, so ToString does not take it for the standard format "d".
            case '%': run = 1; break;
            default:
                out += c;
                run = 1;
                break;
        }
        i += run;
    }
    return out;
}

// The quotes around the punctuation keep it out of the separator cases, so the text has the fixed
// shape that TryParseRoundTrip expects.
constexpr std::string_view kRoundTripPattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Does no checking: callers pass digits, nine at most, so the value fits an int.
int ToInt(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// ---------------------------------------------------------------------------------------------
// Lenient parsing.

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// An empty prefix counts as no match; otherwise a culture with an empty designator would match at
// any position.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (prefix.empty() || text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
    return true;
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads a date, a time or both by moving pos_ through the text, storing the time, designator and
// zone in fields until Build combines them. The fields are never reset, so an object is good for
// one Run. It keeps a view and a reference, so text and culture must outlive it.
class LenientParser {
public:
    LenientParser(std::string_view text, const Culture& culture) : text_(text), culture_(culture) {}

    std::optional<DateTime> Run() {
        SkipWhite();
        // A designator may stand before the time, as in Japanese, so it is looked for here, after
        // the date and after the time.
        ReadDesignator();
        std::string_view first = Number();
        if (first.empty()) return std::nullopt;
        int year = -1, month = -1, day = -1;
        // What follows the first number decides: a time separator means a time alone, which gets
        // today's date.
        if (Peek() == ':' || MatchTimeSeparator()) {
            if (!Time(first)) return std::nullopt;
            DateTime today = DateTime::Now();
            year = today.Year();
            month = today.Month();
            day = today.Day();
        } else {
            if (!Date(first, year, month, day)) return std::nullopt;
            SkipDateTimeGap();
            ReadDesignator();
            // The time is optional; with a date alone the hour, minute and second stay 0.
            if (std::string_view hour = Number(); !hour.empty()) {
                if (!(Peek() == ':' || MatchTimeSeparator()) || !Time(hour)) return std::nullopt;
            }
        }
        SkipWhite();
        ReadDesignator();
        SkipWhite();
        if (!Zone()) return std::nullopt;
        SkipWhite();
        // All of the text must have been used, so leftovers such as a second designator make the
        // parse fail.
        if (pos_ != text_.size()) return std::nullopt;
        return Build(year, month, day);
    }

private:
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    std::string_view Rest() const { return text_.substr(pos_); }
    void SkipWhite() {
        while (pos_ < text_.size() && IsWhite(text_[pos_])) ++pos_;
    }
    // An empty result means no digits or more than nine of them.
    std::string_view Number() {
        std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
        if (pos_ - start > 9) return {};  // no field of a date needs more
        return text_.substr(start, pos_ - start);
    }
    bool MatchTimeSeparator() {
        return !culture_.timeSeparator.empty() && Rest().starts_with(culture_.timeSeparator);
    }
    // Skips the culture's separator without testing for it, so callers check for a match first.
    void SkipTimeSeparator() { pos_ += Peek() == ':' ? 1 : culture_.timeSeparator.size(); }
    bool DateSeparator() {
        char c = Peek();
        // These three are accepted in every culture, which lets "2024-03-05" be read where dates
        // are written with slashes.
        if (c == '/' || c == '-' || c == '.') {
            ++pos_;
            return true;
        }
        if (!culture_.dateSeparator.empty() && Rest().starts_with(culture_.dateSeparator)) {
            pos_ += culture_.dateSeparator.size();
            return true;
        }
        return false;
    }
    // Between a date and its time: blanks, a "T" or a comma.
    void SkipDateTimeGap() {
        SkipWhite();
        if (Peek() == 'T' || Peek() == ',') {
            ++pos_;
            SkipWhite();
        }
    }

    static int Year(std::string_view digits) {
        int value = ToInt(digits);
        // 49 becomes 2049 and 50 becomes 1950. The number of digits counts, not the value, so
        // "0049" stays the year 49.
        if (digits.size() <= 2) value += value < 50 ? 2000 : 1900;
        return value;
    }

    bool Date(std::string_view first, int& year, int& month, int& day) {
        if (!DateSeparator()) return false;
        std::string_view second = Number();
        if (second.empty()) return false;
        std::string_view third;
        if (DateSeparator()) third = Number();  // a separator without a number ends the date ("05.03.")
        DateOrder order = culture_.dateOrder();
        if (third.empty()) {
            // Three or more digits cannot be a day or month, so "2024-03" is read as year and
            // month and gives 1 March 2024.
            if (first.size() >= 3) {
                year = ToInt(first);
                month = ToInt(second);
                day = 1;
                return true;
            }
            // Day and month alone take the current year. "05.03." is 5 March when the day comes
            // first; in the other two orders the month is first.
            year = DateTime::Now().Year();
            bool dayFirst = order == DateOrder::DayMonthYear;
            day = ToInt(dayFirst ? first : second);
            month = ToInt(dayFirst ? second : first);
            return true;
        }
        // A long first number is the year whatever the culture's order; otherwise the order
        // assigns the three numbers.
        if (first.size() >= 3 || order == DateOrder::YearMonthDay) {
            year = Year(first);
            month = ToInt(second);
            day = ToInt(third);
        } else if (order == DateOrder::DayMonthYear) {
            day = ToInt(first);
            month = ToInt(second);
            year = Year(third);
        } else {
            month = ToInt(first);
            day = ToInt(second);
            year = Year(third);
        }
        return true;
    }

    bool Time(std::string_view hourText) {
        // Nothing here checks ranges; an hour of 25 is stored and refused later in Build.
        hour_ = ToInt(hourText);
        SkipTimeSeparator();
        std::string_view minuteText = Number();
        if (minuteText.empty()) return false;
        minute_ = ToInt(minuteText);
        if (Peek() == ':' || MatchTimeSeparator()) {
            SkipTimeSeparator();
            std::string_view secondText = Number();
            if (secondText.empty()) return false;
            second_ = ToInt(secondText);
            bool point = Peek() == '.';
            if (!point && Rest().starts_with(culture_.decimalSeparator) && !culture_.decimalSeparator.empty()) {
                point = true;
                // Moves to the last byte of the separator, so that the shared step below passes it
                // just as it passes a single '.'.
                pos_ += culture_.decimalSeparator.size() - 1;
            }
            if (point) {
                ++pos_;
                // Digits are read directly, because Number() gives nothing for more than nine and
                // a fraction may be longer.
                std::size_t start = pos_;
                while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
                std::string_view digits = text_.substr(start, pos_ - start);
                if (digits.empty()) return false;
                // Ticks of the first seven digits; later ones round the last.
                long long ticks = 0;
                // Missing digits count as zeros: ".5" gives 5000000 ticks, half a second.
                for (std::size_t k = 0; k < 7; ++k) ticks = ticks * 10 + (k < digits.size() ? digits[k] - '0' : 0);
                // Rounding can reach a full second, as ".99999995" does with 10000000 ticks; Build
                // adds the ticks to the date, so the carry works out.
                if (digits.size() > 7 && digits[7] >= '5') ++ticks;
                fractionTicks_ = ticks;
            }
        }
        return true;
    }

    // Tries the culture's own designator and the English forms, ignoring ASCII case. Finding none
    // is no error and leaves the cursor where it was; once one is found, later calls do nothing.
    void ReadDesignator() {
        const std::string_view am[] = {culture_.amDesignator, "AM", "A.M."};
        const std::string_view pm[] = {culture_.pmDesignator, "PM", "P.M."};
        for (std::string_view d : pm) {
            if (designator_ == 0 && StartsWithIgnoreCase(Rest(), d)) {
                designator_ = 2;
                pos_ += d.size();
                return;
            }
        }
        for (std::string_view d : am) {
            if (designator_ == 0 && StartsWithIgnoreCase(Rest(), d)) {
                designator_ = 1;
                pos_ += d.size();
                return;
            }
        }
    }

    // Having no zone is a success that leaves offsetMinutes_ unset, which Build tells apart from
    // an offset of 0.
    bool Zone() {
        if (Peek() == 'Z' || Peek() == 'z') {
            ++pos_;
            offsetMinutes_ = 0;
            return true;
        }
        for (std::string_view name : {std::string_view("GMT"), std::string_view("UTC")}) {
            if (StartsWithIgnoreCase(Rest(), name)) {
                pos_ += name.size();
                offsetMinutes_ = 0;
                // A signed offset may follow the name, so "GMT+2" goes on below and replaces the
                // 0.
                if (Peek() != '+' && Peek() != '-') return true;
            }
        }
        if (Peek() != '+' && Peek() != '-') return true;
        int sign = Peek() == '-' ? -1 : 1;
        ++pos_;
        std::string_view hours = Number();
        int h = 0, m = 0;
        // Four digits are hours and minutes together: "+0530" gives 5 * 60 + 30 = 330 minutes, the
        // same as "+5:30".
        if (hours.size() == 4) {
            h = ToInt(hours.substr(0, 2));
            m = ToInt(hours.substr(2));
        } else if (hours.size() == 1 || hours.size() == 2) {
            h = ToInt(hours);
            if (Peek() == ':') {
                ++pos_;
                std::string_view minutes = Number();
                if (minutes.size() != 2) return false;
                m = ToInt(minutes);
            }
        } else {
            return false;
        }
        if (h > 14 || m > 59) return false;
        offsetMinutes_ = sign * (h * 60 + m);
        return true;
    }

    std::optional<DateTime> Build(int year, int month, int day) const {
        int hour = hour_;
        if (designator_ != 0) {
            if (hour > 12) return std::nullopt;
            // The remainder turns 12 into 0 before the afternoon is added: 12 AM is 0, 12 PM is 12
            // and 3 PM is 15.
            hour = hour % 12 + (designator_ == 2 ? 12 : 0);
        }
        // All the ranges are tested here, so 31 February gives nullopt and not an exception.
        std::optional<DateTime> date = DateTime::TryCreate(year, month, day, hour, minute_, second_);
        // Subtracts on the limit's side, so a fraction that would pass the last tick is refused
        // before it is added.
        if (!date || date->Ticks() > DateTime::MaxTicks - fractionTicks_) return std::nullopt;
        DateTime result = date->AddTicks(fractionTicks_);
        // Without a zone the time is returned as written, with no conversion.
        if (!offsetMinutes_) return result;
        // The offset is ahead of UTC, so it is taken off: 12:00 at +02:00 is 10:00 UTC, which then
        // becomes this device's local time.
        long long utcTicks = result.Ticks() - static_cast<long long>(*offsetMinutes_) * TimeSpan::TicksPerMinute;
        if (utcTicks < 0 || utcTicks > DateTime::MaxTicks) return std::nullopt;
        return DateTime::FromTicks(utcTicks, DateTimeKind::Utc).ToLocalTime();
    }

    std::string_view text_;
    const Culture& culture_;
    std::size_t pos_ = 0;
    int hour_ = 0, minute_ = 0, second_ = 0;
    long long fractionTicks_ = 0;
    int designator_ = 0;  // 1 AM, 2 PM
    std::optional<int> offsetMinutes_;
};

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    double ticks = std::round(seconds * static_cast<double>(TicksPerSecond));
    // Written as a negated test so that NaN fails too. The limit lies just below the largest long
    // long, which keeps the cast defined.
    if (!(std::fabs(ticks) < 9.2e18)) throw ArgumentOutOfRange("TimeSpan overflowed because the duration is too long.");
    return {static_cast<long long>(ticks)};
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw ArgumentOutOfRange("Year, Month, and Day parameters describe an un-representable DateTime.");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw ArgumentOutOfRange("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    if (millisecond < 0 || millisecond > 999)
        throw ArgumentOutOfRange("Valid values are between 0 and 999, inclusive. (Parameter 'millisecond')");
    // 0001-01-01 comes out as day 0 and 1970-01-01 as day 719162.
    long long days = DaysFromCivil(year, month, day) + kDaysTo1970;
    ticks_ = days * kTicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
    kind_ = kind;
}

// Repeats the constructor's range tests, so that bad input gives nullopt. The two sets must stay
// alike, or this method would throw.
std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        return std::nullopt;
    return DateTime(year, month, day, hour, minute, second, millisecond, kind);
}

DateTime DateTime::FromTicks(long long ticks, DateTimeKind kind) {
    if (ticks < 0 || ticks > MaxTicks)
        throw ArgumentOutOfRange("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    return DateTime(ticks, kind);
}

DateTime DateTime::UtcNow() { return FromUnixSeconds(WallClock::Current()->UtcNowUnixSeconds()); }

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::Today() { return Now().Date(); }

DateTime DateTime::FromUnixSeconds(double seconds) {
    double ticks = std::round(seconds * static_cast<double>(TimeSpan::TicksPerSecond));
    double total = ticks + static_cast<double>(UnixEpochTicks);
    // A NaN fails this test and throws. Doubles of this size cannot hold every tick count, so a
    // value at the upper edge may pass and still lie slightly beyond MaxTicks; ClampTicks takes
    // care of that.
    if (!(total >= 0 && total <= static_cast<double>(MaxTicks))) throw ArgumentOutOfRange(kOutOfRange);
    return FromTicks(ClampTicks(UnixEpochTicks + static_cast<long long>(ticks)), DateTimeKind::Utc);
}

double DateTime::ToUnixSeconds() const {
    // An Unspecified time counts as UTC here, whereas ToUniversalTime treats it as local.
    long long utc = kind_ == DateTimeKind::Local ? ToUniversalTime().ticks_ : ticks_;
    return UnixSecondsOfTicks(utc);
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returning 0 makes any day of an invalid month fail a range test and keeps the index inside
    // the table.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Every call repeats the full calendar computation, so code that needs a field several times
// should keep the value.
int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return CivilOf(ticks_).month; }
int DateTime::Day() const { return CivilOf(ticks_).day; }

int DateTime::DayOfYear() const {
    Civil c = CivilOf(ticks_);
    // 1 January is day 1; 1 March is day 61 in a leap year and day 60 in others.
    return static_cast<int>(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(c.year, 1, 1)) + 1;
}

DateTime DateTime::Add(TimeSpan span) const {
    // The room left is compared before anything is added, so the sum cannot overflow.
    if ((span.ticks > 0 && span.ticks > MaxTicks - ticks_) || (span.ticks < 0 && span.ticks < -ticks_))
        throw ArgumentOutOfRange(kOutOfRange);
    return DateTime(ticks_ + span.ticks, kind_);
}

DateTime DateTime::AddMonths(int months) const {
    Civil c = CivilOf(ticks_);
    // Counts months from year 0, so carries over the year need no special case. January 2024 plus
    // one is 24289, which gives year 2024 and remainder 1, February.
    long long index = static_cast<long long>(c.year) * 12 + (c.month - 1) + months;
    long long year = index / 12;
    int month = static_cast<int>(index % 12) + 1;
    // Going back before year 1 gives a year of 0 or less and stops here, before the month is used.
    if (year < 1 || year > 9999) throw ArgumentOutOfRange(kOutOfRange);
    // A day the target month lacks becomes its last: 31 January 2024 plus one month is 29
    // February.
    int day = std::min(c.day, DaysInMonth(static_cast<int>(year), month));
    long long days = DaysFromCivil(year, month, day) + kDaysTo1970;
    return DateTime(days * kTicksPerDay + ticks_ % kTicksPerDay, kind_);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // An Unspecified time is taken as UTC and shifted; a Local one was returned unchanged above.
    return DateTime(ClampTicks(ticks_ + LocalOffsetTicks(UnixSecondsOfTicks(ticks_))), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset is the one in force at the instant itself, found from a first guess.
    long long guess = ticks_ - LocalOffsetTicks(UnixSecondsOfTicks(ticks_));
    // Asks again at the guessed instant, because the first lookup used the local time as if it
    // were UTC. At 12:00 with two hours' offset the guess is 10:00 UTC; the answers can differ
    // near a clock change.
    return DateTime(ClampTicks(ticks_ - LocalOffsetTicks(UnixSecondsOfTicks(guess))), DateTimeKind::Utc);
}

std::string DateTime::ToString(std::string_view format, const Culture& culture) const {
    if (format.empty()) format = "G";
    // Two or more characters are always a custom pattern; one character selects a standard format
    // below.
    if (format.size() > 1) return FormatCustom(*this, format, culture);
    const Culture& invariant = Culture::Invariant();
    switch (format[0]) {
        case 'd': return FormatCustom(*this, culture.shortDatePattern, culture);
        case 'D': return FormatCustom(*this, culture.longDatePattern, culture);
        case 'f': return FormatCustom(*this, culture.longDatePattern + " " + culture.shortTimePattern, culture);
        case 'F': return FormatCustom(*this, culture.longDatePattern + " " + culture.longTimePattern, culture);
        case 'g': return FormatCustom(*this, culture.shortDatePattern + " " + culture.shortTimePattern, culture);
        case 'G': return FormatCustom(*this, culture.shortDatePattern + " " + culture.longTimePattern, culture);
        case 't': return FormatCustom(*this, culture.shortTimePattern, culture);
        case 'T': return FormatCustom(*this, culture.longTimePattern, culture);
        case 'm':
        case 'M': return FormatCustom(*this, "MMMM dd", culture);
        case 'y':
        case 'Y': return FormatCustom(*this, culture.IsInvariant() ? "yyyy MMMM" : "MMMM yyyy", culture);
        case 'o':
        // Uses the invariant culture whatever was passed in, so the text can be read back under
        // another one.
        case 'O': return FormatCustom(*this, kRoundTripPattern, invariant);
        case 'r':
        // The "GMT" here and the "Z" of 'u' are fixed text: no conversion takes place, so the time
        // should already be UTC.
        case 'R': return FormatCustom(*this, "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", invariant);
        case 's': return FormatCustom(*this, "yyyy'-'MM'-'dd'T'HH':'mm':'ss", invariant);
        case 'u': return FormatCustom(*this, "yyyy'-'MM'-'dd HH':'mm':'ss'Z'", invariant);
        case 'U':
            // Unlike the formats above, this one converts to UTC before writing.
            return FormatCustom(ToUniversalTime(), culture.longDatePattern + " " + culture.longTimePattern, culture);
        default: throw FormatError("Input string was not in a correct format.");
    }
}

std::optional<DateTime> DateTime::TryParseRoundTrip(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss.fffffff
    if (text.size() < 27) return std::nullopt;
    std::string_view body = text.substr(0, 27), zone = text.substr(27);
    // Start and length of each number; the 27 characters checked above make all these positions
    // valid.
    const std::size_t digitsAt[][2] = {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}, {20, 7}};
    if (body[4] != '-' || body[7] != '-' || body[10] != 'T' || body[13] != ':' || body[16] != ':' || body[19] != '.')
        return std::nullopt;
    int parts[7];
    for (int k = 0; k < 7; ++k) {
        std::string_view digits = body.substr(digitsAt[k][0], digitsAt[k][1]);
        if (!AllDigits(digits)) return std::nullopt;
        parts[k] = ToInt(digits);
    }
    std::optional<DateTime> date = TryCreate(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
    if (!date) return std::nullopt;
    // Seven decimals are ticks as they stand, at most 9999999, so they never carry into the
    // seconds.
    long long ticks = date->ticks_ + parts[6];
    if (zone.empty()) return DateTime(ticks, DateTimeKind::Unspecified);
    if (zone == "Z") return DateTime(ticks, DateTimeKind::Utc);
    // The length is tested first, which protects the indexing after it; the zone must have exactly
    // the form "+02:00".
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' || !AllDigits(zone.substr(1, 2)) ||
        !AllDigits(zone.substr(4, 2)))
        return std::nullopt;
    int hours = ToInt(zone.substr(1, 2)), minutes = ToInt(zone.substr(4, 2));
    if (hours > 14 || minutes > 59) return std::nullopt;
    long long offset = (hours * 60LL + minutes) * TimeSpan::TicksPerMinute * (zone[0] == '-' ? -1 : 1);
    // Local time minus its offset is UTC; close to either end of the range this can leave it,
    // hence the test that follows.
    long long utc = ticks - offset;
    if (utc < 0 || utc > MaxTicks) return std::nullopt;
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

std::optional<DateTime> DateTime::TryParse(std::string_view text, const Culture& culture, std::string* error) {
    std::optional<DateTime> date = LenientParser(text, culture).Run();
    // The message is written on failure alone, and error may be null.
    if (!date && error) *error = "String '" + std::string(text) + "' was not recognized as a valid DateTime.";
    return date;
}

// The throwing form of TryParse; the exception carries the message built there.
DateTime DateTime::Parse(std::string_view text, const Culture& culture) {
    std::string error;
    std::optional<DateTime> date = TryParse(text, culture, &error);
    if (!date) throw FormatError(error);
    return *date;
}

}  // namespace engine
