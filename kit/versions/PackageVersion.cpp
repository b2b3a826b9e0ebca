/*
 * Turns a version record into text for display, without using the locale. ToString builds on
 * GetFormattedDate, while GetFormattedName works from the name alone in two passes, first spacing
 * the words and then dropping "Package".
 */
#include "kit/versions/PackageVersion.h"

#include <array>
#include <charconv>

namespace Plumora {
namespace {

constexpr std::array<const char*, 12> kMonths{"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};

std::string Number(int value, int minimumDigits) {
    // Sixteen characters hold any int with its sign, so the error result needs no check. Number(5,
    // 2) gives "05", and a minimum of 0 adds no zeros.
    std::array<char, 16> buffer;
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), end);
    while (static_cast<int>(text.size()) < minimumDigits) text.insert(text.begin(), '0');
    return text;
}

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

std::string PackageVersion::ToString() const { return name + ": " + version + " " + GetFormattedDate(); }

std::string PackageVersion::GetFormattedDate() const {
    // ok() also rejects month 0, which would index before the start of kMonths.
    if (!date || !date->ok()) return {};
    unsigned month = static_cast<unsigned>(date->month());
    return std::string(kMonths[month - 1]) + " " + Number(static_cast<int>(static_cast<unsigned>(date->day())), 2) +
           ", " + Number(static_cast<int>(date->year()), 0);
}

std::string PackageVersion::GetFormattedName() const {
    std::string spaced;
    for (size_t i = 0; i < name.size(); ++i) {
        // A run of capitals is split before its last letter: "ABTesting" becomes "AB Testing".
        if (IsUpper(name[i]) && i + 1 < name.size() && IsLower(name[i + 1])) spaced += ' ';
        spaced += name[i];
    }
    std::string result;
    for (size_t at = 0; at < spaced.size();) {
        // compare shortens the range at the end of the string, so a tail of fewer than seven
        // letters simply does not match.
        if (spaced.compare(at, 7, "Package") == 0) {
            at += 7;
        } else {
            result += spaced[at++];
        }
    }
    result += " Package";
    size_t first = result.find_first_not_of(' ');
    size_t last = result.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : result.substr(first, last - first + 1);
}

}  // namespace Plumora
