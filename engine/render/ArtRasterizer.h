#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/VectorArt.h"
#include "engine/render/PixelImage.h"

namespace engine {

/// Draws vector art into pixels with smooth (anti-aliased) edges: each shape's fill, then its
/// outline, over the shapes before it. Images have straight alpha, row 0 at the bottom.
class ArtRasterizer {
public:
    /// The whole canvas stretched to `width` x `height` pixels; with `part` set, only the shapes
    /// inside the group or shape of that name (still placed on the whole canvas).
    static engine::PixelImage Rasterize(const VectorArt& art, int width, int height, const std::string& part = "");
    /// A soft rounded shape filling the image, for pieces without art: `color` with a lighter top
    /// and a darker rim, so a missing piece still reads as a friendly blob where it belongs.
    static engine::PixelImage Placeholder(int width, int height, engine::Color color);
};

}  // namespace engine
