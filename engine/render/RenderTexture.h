#pragma once
#include <string>

#include "engine/render/PixelImage.h"
#include "engine/render/Texture.h"

namespace engine {

/// A render target: RGBA8 pixels without depth, row 0 at the bottom, that a camera draws into
/// (Camera::Render) and Texture2D::ReadPixels reads from. Starts transparent black.
class RenderTexture : public Texture {
public:
    RenderTexture(std::string name, int width, int height);
    ~RenderTexture() override;

    /// Fills every pixel with `color` (white or transparent, as the drawing games need).
    void Clear(Color color);
    const PixelImage* image() const override { return &pixels_; }
    /// The pixels, for drawing into; call MarkChanged afterwards.
    PixelImage& pixels() { return pixels_; }
    const PixelImage& pixels() const { return pixels_; }
    void MarkChanged() { Touch(); }

    /// The target ReadPixels reads when given none; cleared when that target is destroyed.
    static RenderTexture* active();
    static void SetActive(RenderTexture* target);

private:
    PixelImage pixels_;
};

}  // namespace engine
