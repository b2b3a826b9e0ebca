#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "platform/codec/Png.h"

namespace engine {

/// One RGBA8 pixel.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;
    /// Each channel clamped to 0..1 and rounded to the nearest of 0..255 (halves to even).
    static Color32 From(Color color);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

/// Whole-pixel rectangle: lower-left corner and size.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const RectInt&) const = default;
};

/// How a scaled copy samples its source.
enum class ScaleFilter { Nearest, Bilinear };

/// RGBA8 pixels, row 0 at the bottom, rows stored bottom-up and left to right: the storage of CPU
/// textures and render targets, and what the rasteriser draws into. Exact and deterministic.
class PixelImage {
public:
    PixelImage() = default;
    /// `width` × `height` pixels of `fill`; negative sizes count as 0.
    PixelImage(int width, int height, Color32 fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    /// Row-major, bottom row first; width × height entries.
    const std::vector<Color32>& pixels() const { return pixels_; }
    std::vector<Color32>& pixels() { return pixels_; }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    /// The pixel at (x, y), coordinates clamped to the image (transparent black for an empty image).
    Color32 At(int x, int y) const;
    /// Sets one pixel; outside the image nothing happens.
    void Set(int x, int y, Color32 color) {
        if (Contains(x, y)) pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
    }
    /// Bilinear sample at normalised (u, v), clamped to the edge pixels; pixel centres lie at
    /// ((x + 0.5) / width, (y + 0.5) / height).
    Color Bilinear(float u, float v) const;

    void Fill(Color32 color);
    /// Pixels of `rect` (clipped to the image) filled with `color`.
    void FillRect(RectInt rect, Color32 color);
    /// Copies `sourceRect` of `source` with its lower-left corner at (x, y) here; parts outside
    /// either image are skipped.
    void CopyFrom(const PixelImage& source, RectInt sourceRect, int x, int y);
    /// A copy resized to `width` × `height`: nearest takes the source pixel under each target
    /// pixel's centre, bilinear blends the four around it.
    PixelImage Scaled(int width, int height, ScaleFilter filter) const;
    /// The pixels in PNG order (rows top-down, RGBA bytes): what PNG files and SDL surfaces hold.
    platform::PngImage ToPngImage() const;
    /// An image of PNG-ordered pixels; one whose byte count does not match its size is empty.
    static PixelImage FromPngImage(const platform::PngImage& image);
    /// Draws `color` over the pixel with "over" blending (src·a + dst·(1 − a), alpha a + dstA·(1 − a)).
    void BlendOver(int x, int y, Color color);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace engine
