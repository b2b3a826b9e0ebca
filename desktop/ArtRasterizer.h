#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/VectorArt.h"

namespace desktop {

/// RGBA8 pixels, rows from the top (as SDL surfaces and PNG files keep them), straight alpha.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    /// The pixel at (x, y), y counted from the top; transparent outside.
    engine::Color At(int x, int y) const;
};

/// Draws vector art into pixels with smooth (anti-aliased) edges: each shape's fill, then its
/// outline, over the shapes before it.
class ArtRasterizer {
public:
    /// The whole canvas stretched to `width` x `height` pixels; with `part` set, only the shapes
    /// inside the group or shape of that name (still placed on the whole canvas).
    static PixelImage Rasterize(const VectorArt& art, int width, int height, const std::string& part = "");
    /// A soft rounded shape filling the image, for pieces without art: `color` with a lighter top
    /// and a darker rim, so a missing piece still reads as a friendly blob where it belongs.
    static PixelImage Placeholder(int width, int height, engine::Color color);
};

}  // namespace desktop
