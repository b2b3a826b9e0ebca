/*
 * Works on two pixel buffers: pixels_, which reads and writes use, and applied_, which image()
 * hands out. Edits reach applied_ only through Apply, which also raises the revision; LoadImage
 * calls it itself, while Reinitialize and Scale change the size at once and leave applied_ alone
 * until the next Apply. After Apply has dropped pixels_, CheckReadable refuses access until
 * Reinitialize or LoadImage brings new pixels.
 */
#include "engine/render/Texture2D.h"

#include "engine/render/RenderTexture.h"
#include "platform/Log.h"
#include "platform/codec/Png.h"

namespace engine {

Texture2D::Texture2D(std::string name, int width, int height, TextureFormat format)
    : Texture(std::move(name), width, height), format_(format), pixels_(width, height), applied_(pixels_) {
    // The base was given the sizes as asked; taking them back from the buffer keeps width() and
    // height() equal to what is stored when a negative size became 0.
    width_ = pixels_.width();
    height_ = pixels_.height();
}

bool Texture2D::CheckReadable(const char* operation) const {
    if (readable_) return true;
    platform::Log::Error(std::string("Texture2D.") + operation + " on '" + name_ +
                         "': the texture is no longer readable (Apply was told to drop its CPU copy).");
    return false;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!CheckReadable("GetPixel")) return Color::clear();
    return pixels_.At(x, y).ToColor();
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (CheckReadable("SetPixel")) pixels_.Set(x, y, Color32::From(color));
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> colors;
    if (!CheckReadable("GetPixels")) return colors;
    colors.reserve(pixels_.pixels().size());
    for (Color32 c : pixels_.pixels()) colors.push_back(c.ToColor());
    return colors;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!CheckReadable("GetPixels32")) return {};
    return pixels_.pixels();
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (!CheckReadable("SetPixels")) return;
    // The loop below indexes both lists with one counter, so the lengths must agree: a 4 x 4
    // texture takes exactly 16 colours.
    if (colors.size() != pixels_.pixels().size()) {
        platform::Log::Error("Texture2D.SetPixels on '" + name_ + "': " + std::to_string(colors.size()) +
                             " colours for " + std::to_string(pixels_.pixels().size()) + " pixels; nothing set.");
        return;
    }
    for (std::size_t i = 0; i < colors.size(); ++i) pixels_.pixels()[i] = Color32::From(colors[i]);
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (!CheckReadable("SetPixels32")) return;
    if (colors.size() != pixels_.pixels().size()) {
        platform::Log::Error("Texture2D.SetPixels32 on '" + name_ + "': " + std::to_string(colors.size()) +
                             " colours for " + std::to_string(pixels_.pixels().size()) + " pixels; nothing set.");
        return;
    }
    // This replaces the whole list, length included, so only the check above keeps it in step with
    // the width and height.
    pixels_.pixels() = colors;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (!CheckReadable("GetPixelBilinear")) return Color::clear();
    return pixels_.Bilinear(u, v);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    if (!readable_) return;  // the CPU copy is gone; what was applied stays
    // The copy has to come before the drop below, or applied_ would end up empty. Width and height
    // keep their values when pixels_ goes.
    applied_ = pixels_;
    Touch();
    if (makeNoLongerReadable) {
        readable_ = false;
        pixels_ = PixelImage();
    }
}

void Texture2D::Reinitialize(int width, int height) {
    pixels_ = PixelImage(width, height);
    width_ = pixels_.width();
    height_ = pixels_.height();
    readable_ = true;
}

void Texture2D::ReadPixels(RectInt rect, int destX, int destY, const RenderTexture* source) {
    if (!source) source = RenderTexture::active();
    if (!source) {
        platform::Log::Error("Texture2D.ReadPixels on '" + name_ + "': no render target is active.");
        return;
    }
    if (CheckReadable("ReadPixels")) pixels_.CopyFrom(source->pixels(), rect, destX, destY);
}

void Texture2D::Fill(Color color) {
    if (CheckReadable("Fill")) pixels_.Fill(Color32::From(color));
}

void Texture2D::Scale(int width, int height, ScaleFilter filter) {
    if (!CheckReadable("Scale")) return;
    pixels_ = pixels_.Scaled(width, height, filter);
    width_ = pixels_.width();
    height_ = pixels_.height();
}

void Texture2D::CopyRect(const Texture2D& source, RectInt rect, int x, int y) {
    // The source checks itself, so the log names the texture that refused; if this one refuses,
    // the source is not asked.
    if (CheckReadable("CopyRect") && source.CheckReadable("CopyRect")) pixels_.CopyFrom(source.pixels_, rect, x, y);
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    if (!CheckReadable("EncodeToPNG")) return {};
    auto bytes = platform::Png::Encode(pixels_.ToPngImage());
    if (!bytes) {
        platform::Log::Error("Texture2D.EncodeToPNG on '" + name_ + "': " + bytes.errorText());
        return {};
    }
    return std::move(bytes).value();
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& png, const std::string& sourceName) {
    // Decoding finishes before a member is touched, which is what leaves the texture as it was on
    // failure.
    auto decoded = platform::Png::Decode(png, sourceName);
    if (!decoded) {
        platform::Log::Error(decoded.errorText());
        return false;
    }
    pixels_ = PixelImage::FromPngImage(decoded.value());
    width_ = pixels_.width();
    height_ = pixels_.height();
    // Must be set before Apply, which returns early on an unreadable texture and would keep
    // showing the old picture.
    readable_ = true;
    Apply();
    return true;
}

}  // namespace engine
