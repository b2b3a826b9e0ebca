#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Order of day, month and year in a culture's numeric dates.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

/// The number and date conventions of one culture. A plain value: tests may build their own.
/// Texts are UTF-8; a pattern's "n" stands for the number.
struct Culture {
    /// "" for the invariant culture, else a name like "de-DE".
    std::string name;
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string percentSymbol = "%";
    std::string percentPositivePattern = "n %";
    std::string percentNegativePattern = "-n %";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";

    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    /// Date and time patterns in the custom format language of DateTime::ToString.
    std::string shortDatePattern = "MM/dd/yyyy";
    std::string longDatePattern = "dddd, dd MMMM yyyy";
    std::string shortTimePattern = "HH:mm";
    std::string longTimePattern = "HH:mm:ss";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    /// January first.
    std::array<std::string, 12> monthNames{"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    std::array<std::string, 12> abbreviatedMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    /// Sunday first.
    std::array<std::string, 7> dayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    std::array<std::string, 7> abbreviatedDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

    bool IsInvariant() const { return name.empty(); }
    /// Order of the fields in the short date pattern.
    DateOrder dateOrder() const;

    /// The invariant culture: "." decimal mark, "," grouping, month/day/year.
    static const Culture& Invariant();
    /// Every culture the platform knows, invariant first, then by name. The list never changes.
    static const std::vector<Culture>& All();
    /// The culture of that name from All(), or nullptr.
    static const Culture* Find(std::string_view name);

    /// The culture of the device (invariant unless set). Safe to read from any thread.
    static const Culture& Current();
    /// Makes a copy of `culture` current (the previous one stays readable for the rest of the run).
    static void SetCurrent(const Culture& culture);
    static void ResetCurrent() { SetCurrent(Invariant()); }
};

}  // namespace engine
