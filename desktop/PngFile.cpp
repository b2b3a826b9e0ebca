/*
 * Reads and writes RGBA pictures through libpng's simplified API; on failure the error text starts
 * with the path. Reading takes the header first, which gives the size to allocate, then the
 * pixels. Writing goes to a temporary file beside the target, renamed onto it only once complete.
 */
#include "desktop/PngFile.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

namespace desktop {

std::optional<PixelImage> PngFile::Read(const std::string& path, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = path + ": " + png.message;
        return std::nullopt;
    }
    // Must be set before the buffer is sized: PNG_IMAGE_SIZE depends on it, and the second read
    // step converts the file's own layout to it.
    png.format = PNG_FORMAT_RGBA;
    PixelImage image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        error = path + ": " + png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

bool PngFile::Write(const std::string& path, const PixelImage& image, std::string& error) {
    // libpng is given no buffer length, so the size must match exactly: 2 x 3 pixels need 24
    // bytes.
    if (image.width < 1 || image.height < 1 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = path + ": the image has no pixels";
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    const std::string temp = path + ".tmp";
    if (!png_image_write_to_file(&png, temp.c_str(), 0, image.rgba.data(), 0, nullptr)) {
        error = path + ": " + png.message;
        std::remove(temp.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace desktop
