/*
 * Converts between RGBA8 pixels and PNG bytes with libpng's simplified API, in memory; the file
 * methods add DataFolder reads and writes around that. Decode reads the header first, refuses
 * sizes that are too large or implausible for the data, and allocates pixels after that. Once the
 * header is read, libpng holds memory that each early exit must release.
 */
#include "platform/codec/Png.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/DataFolder.h"

namespace platform {
namespace {

Error Failed(const std::string& what) { return Error{std::make_error_code(std::errc::invalid_argument), what}; }

// Larger images are refused before allocating, so a damaged header cannot ask for gigabytes.
constexpr png_uint_32 kMaxSide = 16384;
// Deflate never expands data more than 1032 times, and every row of a PNG holds a filter byte and
// at least a bit a pixel: a header whose rows could not come from the bytes there is refused before
// the pixels are allocated (a 70-byte file could otherwise ask for a gigabyte).
constexpr std::uint64_t kMostInflation = 1032;

// 64-bit arithmetic keeps the product from overflowing. For 16384 x 16384 a row needs at least
// 2049 bytes, 33,570,816 in all, while 70 bytes can inflate to at most 72,240, so that header is
// refused.
bool DataCanHold(const png_image& png, std::size_t byteCount) {
    const std::uint64_t leastRowBytes = 1 + (std::uint64_t{png.width} + 7) / 8;
    return std::uint64_t{png.height} * leastRowBytes <= kMostInflation * byteCount;
}

}  // namespace

Result<std::vector<std::uint8_t>> Png::Encode(const PngImage& image) {
    // The signs are checked first because a negative side would turn into a huge size_t. The byte
    // count must match exactly, since libpng reads the pixels through a bare pointer.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return Failed("PNG encode: an image of " + std::to_string(image.width) + " x " +
                      std::to_string(image.height) + " pixels needs " +
                      std::to_string(static_cast<long long>(image.width) * image.height * 4) + " bytes, got " +
                      std::to_string(image.rgba.size()) + ".");
    png_image png;
    // The simplified API requires a zeroed structure with its version set before the first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng just reports the size needed; the second call then writes into a
    // buffer of that size. A row stride of 0 means tightly packed rows.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr))
        return Failed(std::string("PNG encode failed: ") + png.message);
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr))
        return Failed(std::string("PNG encode failed: ") + png.message);
    bytes.resize(size);
    return bytes;
}

Result<PngImage> Png::Decode(const std::vector<std::uint8_t>& bytes, const std::string& sourceName) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    // The empty check comes first, so libpng is not called without data and png.message is used
    // just after a failed call.
    if (bytes.empty() || !png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return Failed("Cannot read PNG " + sourceName + ": " + (bytes.empty() ? "no data" : png.message) + ".");
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        png_image_free(&png);
        return Failed("Cannot read PNG " + sourceName + ": unsupported size " + std::to_string(png.width) + " x " +
                      std::to_string(png.height) + ".");
    }
    if (!DataCanHold(png, bytes.size())) {
        png_image_free(&png);
        return Failed("Cannot read PNG " + sourceName + ": " + std::to_string(png.width) + " x " +
                      std::to_string(png.height) + " pixels cannot come from " + std::to_string(bytes.size()) + " bytes.");
    }
    // Asks libpng to convert whatever the file holds to RGBA. It must be set before
    // PNG_IMAGE_SIZE, which depends on the format: 2 x 3 pixels give 24 bytes.
    png.format = PNG_FORMAT_RGBA;
    PngImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    // On success this call releases libpng's memory itself, so the normal return needs no
    // png_image_free.
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        std::string message = png.message;
        png_image_free(&png);
        return Failed("Cannot read PNG " + sourceName + ": " + message + ".");
    }
    return image;
}

Result<PngImage> Png::ReadFile(const std::string& path) {
    auto bytes = DataFolder::ReadAllBytes(path);
    if (!bytes) return bytes.error();
    return Decode(bytes.value(), path);
}

// Encoding finishes before the file is touched, so an invalid image leaves an existing file as it
// was. The path is added here because Encode does not know it.
Status Png::WriteFile(const std::string& path, const PngImage& image) {
    auto bytes = Encode(image);
    if (!bytes) return Error{bytes.error().code, path + ": " + bytes.error().message};
    return DataFolder::WriteAllBytes(path, bytes.value());
}

}  // namespace platform
