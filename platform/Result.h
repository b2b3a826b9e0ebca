#pragma once
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace platform {

/// Why an operation failed: the system error when there is one, and a text that names the
/// operation and its subject (for logs and error reports).
struct Error {
    std::error_code code;
    std::string message;

    /// True when the failure was a missing file or folder.
    bool IsNotFound() const { return code == std::errc::no_such_file_or_directory; }
};

/// A value or the Error that prevented it; platform calls return these instead of throwing.
template <class T>
class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    /// The value; only valid when ok().
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    /// By value, so `for (auto& x : Call().value())` does not outlive the temporary.
    T value() && { return std::get<0>(std::move(state_)); }
    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

    /// The failure; only valid when !ok().
    const Error& error() const { return std::get<1>(state_); }
    /// The failure text, empty on success.
    std::string errorText() const { return ok() ? std::string() : error().message; }

private:
    std::variant<T, Error> state_;
};

/// Success, or the Error of a failed operation that yields no value.
template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    /// The failure; only valid when !ok().
    const Error& error() const { return *error_; }
    std::string errorText() const { return ok() ? std::string() : error_->message; }

private:
    std::optional<Error> error_;
};

/// The result of an operation that yields no value.
using Status = Result<void>;

}  // namespace platform
