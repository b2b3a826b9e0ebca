/*
 * Stores pixels on the CPU and does the work on them: clamped reads, clipped fills and copies,
 * resizing, blending and conversion to and from PNG row order. Pixel (x, y) sits at index y *
 * width + x. Sampling and blending work on float colours, and the results return to bytes through
 * Color32::From.
 */
#include "engine/render/PixelImage.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::uint8_t ToByte(float channel) {
    if (!(channel > 0)) return 0;  // also NaN
    if (channel >= 1) return 255;
    // 0.5 becomes 127.5, which goes to the even 128 under the default rounding mode.
    return static_cast<std::uint8_t>(std::nearbyint(channel * 255.0f));
}

Color Mix(Color a, Color b, float t) { return a + (b - a) * t; }

}  // namespace

Color32 Color32::From(Color color) { return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}; }

PixelImage::PixelImage(int width, int height, Color32 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {
    // A 5 x 0 image becomes 0 x 0, so a nonzero width or height means that pixels exist.
    if (pixels_.empty()) width_ = height_ = 0;
}

Color32 PixelImage::At(int x, int y) const {
    if (pixels_.empty()) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

Color PixelImage::Bilinear(float u, float v) const {
    if (pixels_.empty()) return Color::clear();
    // std::clamp would let NaN through, and converting that to int below is undefined. Infinities
    // also become 0 rather than the nearer edge.
    if (!std::isfinite(u)) u = 0;
    if (!std::isfinite(v)) v = 0;
    // Pixel centres lie at half units; the shift puts them on whole numbers. With width 4, u = 0.5
    // gives 1.5, halfway between columns 1 and 2.
    float fx = std::clamp(u, 0.0f, 1.0f) * width_ - 0.5f;
    float fy = std::clamp(v, 0.0f, 1.0f) * height_ - 0.5f;
    // Needs floor, not a plain cast: u = 0 gives fx = -0.5, so x0 is -1 and tx 0.5. At clamps
    // column -1 to 0, so both samples are the edge pixel.
    int x0 = static_cast<int>(std::floor(fx));
    int y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Color bottom = Mix(At(x0, y0).ToColor(), At(x0 + 1, y0).ToColor(), tx);
    Color top = Mix(At(x0, y0 + 1).ToColor(), At(x0 + 1, y0 + 1).ToColor(), tx);
    return Mix(bottom, top, ty);
}

void PixelImage::Fill(Color32 color) { std::fill(pixels_.begin(), pixels_.end(), color); }

void PixelImage::FillRect(RectInt rect, Color32 color) {
    int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    int x1 = std::min(width_, rect.x + std::max(0, rect.width));
    int y1 = std::min(height_, rect.y + std::max(0, rect.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
}

void PixelImage::CopyFrom(const PixelImage& source, RectInt sourceRect, int x, int y) {
    if (&source == this) {  // overlapping copies within one image read the pixels as they were
        const PixelImage copy = source;
        CopyFrom(copy, sourceRect, x, y);
        return;
    }
    // Only the part inside both images, so a huge rectangle costs nothing extra.
    long long colStart = std::max({0LL, -static_cast<long long>(sourceRect.x), -static_cast<long long>(x)});
    // Like colStart, an offset into sourceRect, not an image coordinate. With sourceRect.y = -2
    // and y = -3 it is 3: the first row copied is source row 1, and it lands in row 0 here.
    long long rowStart = std::max({0LL, -static_cast<long long>(sourceRect.y), -static_cast<long long>(y)});
    // An end at or below its start, from a negative size or no overlap, leaves the loops with
    // nothing to do.
    long long colEnd = std::min({static_cast<long long>(sourceRect.width), static_cast<long long>(source.width_) - sourceRect.x,
                                 static_cast<long long>(width_) - x});
    long long rowEnd = std::min({static_cast<long long>(sourceRect.height), static_cast<long long>(source.height_) - sourceRect.y,
                                 static_cast<long long>(height_) - y});
    for (long long row = rowStart; row < rowEnd; ++row)
        for (long long col = colStart; col < colEnd; ++col) {
            std::size_t from = static_cast<std::size_t>((sourceRect.y + row) * source.width_ + sourceRect.x + col);
            std::size_t to = static_cast<std::size_t>((y + row) * width_ + x + col);
            pixels_[to] = source.pixels_[from];
        }
}

PixelImage PixelImage::Scaled(int width, int height, ScaleFilter filter) const {
    PixelImage out(width, height);
    // Scaling an empty image gives transparent black pixels at the requested size.
    if (out.empty() || empty()) return out;
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) {
            // Samples at the target pixel's centre: going from 4 columns to 2, column 0 has u =
            // 0.25, and nearest takes source column 1.
            float u = (x + 0.5f) / out.width_, v = (y + 0.5f) / out.height_;
            Color32 c;
            if (filter == ScaleFilter::Nearest)
                c = At(static_cast<int>(std::floor(u * width_)), static_cast<int>(std::floor(v * height_)));
            else
                c = Color32::From(Bilinear(u, v));
            out.pixels_[static_cast<std::size_t>(y) * out.width_ + x] = c;
        }
    return out;
}

platform::PngImage PixelImage::ToPngImage() const {
    platform::PngImage image;
    image.width = width_;
    image.height = height_;
    image.rgba.reserve(pixels_.size() * 4);
    for (int y = height_ - 1; y >= 0; --y)
        for (int x = 0; x < width_; ++x) {
            const Color32& c = pixels_[static_cast<std::size_t>(y) * width_ + x];
            image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
        }
    return image;
}

PixelImage PixelImage::FromPngImage(const platform::PngImage& image) {
    // The exact size match also keeps the row pointers below within rgba.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return {};
    PixelImage out(image.width, image.height);
    for (int row = 0; row < image.height; ++row) {
        const std::uint8_t* p = &image.rgba[static_cast<std::size_t>(row) * image.width * 4];
        // Flips the rows: with height 3, PNG row 0 goes to stored row 2.
        Color32* to = &out.pixels_[static_cast<std::size_t>(image.height - 1 - row) * image.width];
        for (int x = 0; x < image.width; ++x, p += 4) to[x] = Color32{p[0], p[1], p[2], p[3]};
    }
    return out;
}

void PixelImage::BlendOver(int x, int y, Color src) {
    if (!Contains(x, y)) return;
    Color32& target = pixels_[static_cast<std::size_t>(y) * width_ + x];
    float a = std::clamp(src.a, 0.0f, 1.0f);
    if (a >= 1) {
        target = Color32::From(src);
        return;
    }
    if (a <= 0) return;
    Color dst = target.ToColor();
    // Half-transparent white over opaque black gives 0.5 in each colour channel, stored as 128,
    // and alpha 0.5 + 1 * 0.5 = 1.
    Color out{src.r * a + dst.r * (1 - a), src.g * a + dst.g * (1 - a), src.b * a + dst.b * (1 - a),
              a + dst.a * (1 - a)};
    target = Color32::From(out);
}

}  // namespace engine
