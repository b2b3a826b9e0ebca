#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace platform {

/// Base64 with the standard alphabet and "=" padding, written without line breaks.
class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    /// Reads a padded Base64 text; blanks, tabs and line breaks between characters are skipped.
    /// Any other character outside the alphabet, a length that is not a multiple of four, or
    /// misplaced padding is an Error.
    static Result<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace platform
