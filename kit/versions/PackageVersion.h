#pragma once
#include <chrono>
#include <optional>
#include <string>

namespace Plumora {

/// One line of the debug console's "Versions" page: a package or a wrapped SDK.
struct PackageVersion {
    std::string name;
    std::string version;
    /// The package's release date; none for wrapped SDKs.
    std::optional<std::chrono::year_month_day> date;

    /// name + ": " + version + " " + GetFormattedDate() (a trailing blank when there is no date).
    std::string ToString() const;
    /// "January 26, 2023": the month's English name, the day as two digits, the year; empty without a date.
    std::string GetFormattedDate() const;
    /// "PlumoraBase" gives "Plumora Base Package": a blank before every capital followed by a small
    /// letter, every "Package" removed, " Package" appended, blanks trimmed at both ends.
    std::string GetFormattedName() const;
};

}  // namespace Plumora
