#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/PixelImage.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture;

/// Pixel formats a CPU texture accepts; all are stored as RGBA8.
enum class TextureFormat { RGBA32, ARGB32 };

/// A CPU texture of RGBA8 pixels, row 0 at the bottom. Pixel reads and writes act on the CPU copy
/// at once; Apply publishes it to image() (what drawing shows) — the order game code expects:
/// write pixels, then Apply. Coordinates outside the texture are clamped on reads and ignored on writes.
class Texture2D : public Texture {
public:
    /// Transparent black pixels; negative sizes count as 0.
    Texture2D(std::string name, int width, int height, TextureFormat format = TextureFormat::RGBA32);

    TextureFormat format() const { return format_; }
    /// False after Apply(…, makeNoLongerReadable = true): reads and writes are then refused (logged).
    bool isReadable() const { return readable_; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    /// Every pixel, bottom row first.
    std::vector<Color> GetPixels() const;
    std::vector<Color32> GetPixels32() const;
    /// Replaces every pixel; a list of the wrong length is logged and ignored.
    void SetPixels(const std::vector<Color>& colors);
    void SetPixels32(const std::vector<Color32>& colors);
    /// Bilinear sample at normalised (u, v), clamped at the edges.
    Color GetPixelBilinear(float u, float v) const;

    /// Publishes the pixels to image(). Mipmaps do not exist on the CPU, so `updateMipmaps` only
    /// keeps the call's shape.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    const PixelImage* image() const override { return &applied_; }

    /// Changes the size; the pixels become transparent black (as after creation).
    void Reinitialize(int width, int height);
    /// Copies `rect` of the render target with its lower-left corner at (destX, destY) here; parts
    /// outside either are skipped. Without `source`, reads RenderTexture::active() (logged when none).
    void ReadPixels(RectInt rect, int destX, int destY, const RenderTexture* source = nullptr);

    /// The CPU copy, for the operations below and for tests.
    const PixelImage& pixels() const { return pixels_; }
    /// Fills every pixel with `color`.
    void Fill(Color color);
    /// Resizes to `width` × `height`, resampling the present pixels.
    void Scale(int width, int height, ScaleFilter filter);
    /// Copies `rect` of `source`'s pixels with its lower-left corner at (x, y) here.
    void CopyRect(const Texture2D& source, RectInt rect, int x, int y);

    /// PNG bytes of the pixels (rows flipped to PNG's top-down order); empty (logged) on failure.
    std::vector<std::uint8_t> EncodeToPNG() const;
    /// Replaces size and pixels with the PNG's and applies them; false (logged with `sourceName`)
    /// for a damaged or unreadable PNG, leaving the texture as it was.
    bool LoadImage(const std::vector<std::uint8_t>& png, const std::string& sourceName = "image");

private:
    bool CheckReadable(const char* operation) const;

    TextureFormat format_;
    PixelImage pixels_;
    PixelImage applied_;
    bool readable_ = true;
};

}  // namespace engine
