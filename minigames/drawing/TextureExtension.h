#pragma once
#include <memory>

namespace engine {
class Texture2D;
}

/// Texture operations of the drawing feature.
namespace TextureExtension {

/// A new texture of `targetWidth` × `targetHeight` in the source's format: pixel (x, y) is the
/// source's bilinear sample at (x / W, y / H), so the last row and column sample just inside the
/// far edge. The source is left as it was; sizes below 1 give nullptr (logged).
std::shared_ptr<engine::Texture2D> ScaleTexture(const engine::Texture2D& source, int targetWidth, int targetHeight);

}  // namespace TextureExtension
