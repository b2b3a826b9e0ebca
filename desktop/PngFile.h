#pragma once
#include <optional>
#include <string>

#include "desktop/ArtRasterizer.h"

namespace desktop {

/// PNG files for screenshots and for pictures that replace vector art.
class PngFile {
public:
    /// The picture at `path` as RGBA rows from the top; none (and `error` set) when it does not read.
    static std::optional<PixelImage> Read(const std::string& path, std::string& error);
    /// Writes `image` to `path` (through a temporary file, so a half-written PNG never stays);
    /// false with `error` set when it cannot.
    static bool Write(const std::string& path, const PixelImage& image, std::string& error);
};

}  // namespace desktop
