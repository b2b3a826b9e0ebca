#pragma once
#include <stdexcept>
#include <string>

namespace engine {

/// Text that is not in the form a parser expects (a whole number with letters, a date that is no date).
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

/// A number that is well formed but does not fit the target type ("99999999999" as a 32-bit integer).
class OverflowError : public FormatError {
public:
    explicit OverflowError(const std::string& message) : FormatError(message) {}
};

/// An argument outside the values an operation accepts (month 13, a date past the year 9999).
class ArgumentOutOfRange : public std::out_of_range {
public:
    explicit ArgumentOutOfRange(const std::string& message) : std::out_of_range(message) {}
};

}  // namespace engine
