#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace platform {

/// Decoded RGBA8 pixels in PNG order: rows top-down, 4 bytes per pixel.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// PNG reading and writing over libpng. Any PNG (palette, grey, 16-bit, interlaced) decodes to
/// RGBA8; damaged data is an Error naming the source, never a crash.
class Png {
public:
    /// PNG bytes of `image`; an Error when its size and byte count disagree.
    static Result<std::vector<std::uint8_t>> Encode(const PngImage& image);
    /// The pixels of PNG `bytes`; `sourceName` (a file name) names the source in the error.
    static Result<PngImage> Decode(const std::vector<std::uint8_t>& bytes, const std::string& sourceName);
    /// The pixels of the PNG file at `path`; an Error naming the path when it is missing or damaged.
    static Result<PngImage> ReadFile(const std::string& path);
    /// Writes `image` to `path` through a temporary sibling, so a half-written PNG never stays.
    static Status WriteFile(const std::string& path, const PngImage& image);
};

}  // namespace platform
