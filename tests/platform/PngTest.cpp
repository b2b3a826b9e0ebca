#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Png.h"

namespace {

// A 2 × 1 grey PNG (black, white), written by libpng itself, to show other layouts decode to RGBA8.
std::vector<std::uint8_t> GreyPng() {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_GRAY;
    const std::uint8_t pixels[] = {0, 255};
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr);
    std::vector<std::uint8_t> bytes(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr);
    bytes.resize(size);
    return bytes;
}

TEST(Png, DecodesOtherLayoutsToRgbaAndRefusesBadInput) {
    auto grey = platform::Png::Decode(GreyPng(), "grey.png");
    ASSERT_TRUE(grey) << grey.errorText();
    EXPECT_EQ(grey.value().width, 2);
    EXPECT_EQ(grey.value().rgba, (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 255, 255}));

    platform::PngImage wrong{2, 2, std::vector<std::uint8_t>(12)};
    auto encoded = platform::Png::Encode(wrong);
    ASSERT_FALSE(encoded);
    EXPECT_EQ(encoded.errorText(), "PNG encode: an image of 2 x 2 pixels needs 16 bytes, got 12.");

    std::vector<std::uint8_t> corrupt = GreyPng();
    corrupt[corrupt.size() - 20] ^= 0xFF;  // inside the image data: the checksum no longer matches
    auto damaged = platform::Png::Decode(corrupt, "damaged.png");
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.errorText().rfind("Cannot read PNG damaged.png: ", 0), 0u) << damaged.errorText();
}

}  // namespace
