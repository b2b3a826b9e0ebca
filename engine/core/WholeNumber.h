#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace engine {

/// A whole number written the invariant way: an optional '-' and digits filling the whole text,
/// whatever the device's locale. No blanks, no '+', nothing after: saved and received texts are
/// written by the program, so anything else is damage.
template <class T = int>
std::optional<T> ParseWholeNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace engine
