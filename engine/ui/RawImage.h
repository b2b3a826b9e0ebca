#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

/// A texture drawn in the UI rectangle as it is (a crafted picture, a render target).
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    /// The part of the texture shown, in 0..1 texture coordinates (all of it by default).
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect uv) { uvRect_ = uv; }
    /// Sizes the rectangle to the shown part of the texture in pixels; nothing without a texture.
    void SetNativeSize();

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
