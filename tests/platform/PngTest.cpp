/*
 * Checks PNG decoding, encoding and file access. The decoding tests use pictures written by libpng
 * itself, so they do not depend on the encoder under test. Small helpers build those pictures and
 * patch a header together with its checksum, which lets a test reach the size check behind a
 * header that is otherwise valid. The last test writes and reads real files in a folder of its
 * own.
 */
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/codec/Png.h"

namespace {

// A 2 × 1 grey PNG (black, white), written by libpng itself, to show other layouts decode to RGBA8.
std::vector<std::uint8_t> GreyPng() {
    // libpng's simplified API needs the structure zeroed before version and the other fields are
    // set.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_GRAY;
    const std::uint8_t pixels[] = {0, 255};
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed. The second call fills the buffer and
    // sets size to the bytes written, which the resize then follows. A row stride of 0 means
    // tightly packed rows.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr);
    std::vector<std::uint8_t> bytes(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr);
    bytes.resize(size);
    return bytes;
}

// A grey picture of zeros, written by libpng itself: the most a picture of that size compresses.
std::vector<std::uint8_t> BlankGreyPng(png_uint_32 width, png_uint_32 height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_GRAY;
    // The cast comes before the product so that it is computed in size_t rather than 32 bits.
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<std::uint8_t> bytes(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

// The CRC-32 of PNG chunks, worked out bit by bit. 0u - (crc & 1u) is all ones when the lowest bit
// is set and zero otherwise, so the polynomial is applied only when needed, without a branch.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Overwrites four existing bytes, highest first, so at + 3 must lie inside the vector. 16384 is
// 0x4000 and becomes 00 00 40 00.
void PutBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

TEST(Png, AHeaderClaimingMorePixelsThanItsDataCanHoldIsRefusedAndTheMostCompressedPicturesStillRead) {
    // A blank 1 x 1 picture whose header is changed to 16384 x 16384 (a valid header, checksum and all).
    std::vector<std::uint8_t> claimed = BlankGreyPng(1, 1);
    // The 8-byte signature, 4-byte length and 4-byte type put the width at 16 and the height at
    // 20. The checksum follows the 13 data bytes at 29 and covers type and data, 17 bytes from
    // offset 12; it must be computed after both changes.
    PutBigEndian(claimed, 16, 16384);
    PutBigEndian(claimed, 20, 16384);
    PutBigEndian(claimed, 29, Crc32(claimed.data() + 12, 17));
    auto refused = platform::Png::Decode(claimed, "claimed.png");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.errorText(), "Cannot read PNG claimed.png: 16384 x 16384 pixels cannot come from " +
                                       std::to_string(claimed.size()) + " bytes.");

    // The size check must not refuse real pictures that compress extremely well. The narrow shapes
    // matter because each row adds a filter byte: 1 x 16384 holds 32768 raw bytes, 16384 x 1 only
    // 16385.
    for (auto [width, height] : std::vector<std::pair<png_uint_32, png_uint_32>>{{16384, 1}, {1, 16384}, {2048, 2048}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        auto read = platform::Png::Decode(BlankGreyPng(width, height), "blank.png");
        ASSERT_TRUE(read) << read.errorText();
        EXPECT_EQ(read.value().rgba.size(), static_cast<std::size_t>(width) * height * 4);
    }
}

TEST(Png, DecodesOtherLayoutsToRgbaAndRefusesBadInput) {
    auto grey = platform::Png::Decode(GreyPng(), "grey.png");
    ASSERT_TRUE(grey) << grey.errorText();
    EXPECT_EQ(grey.value().width, 2);
    // Each grey value is repeated for red, green and blue, and alpha becomes 255.
    EXPECT_EQ(grey.value().rgba, (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 255, 255}));

    platform::PngImage wrong{2, 2, std::vector<std::uint8_t>(12)};
    auto encoded = platform::Png::Encode(wrong);
    ASSERT_FALSE(encoded);
    EXPECT_EQ(encoded.errorText(), "PNG encode: an image of 2 x 2 pixels needs 16 bytes, got 12.");

    std::vector<std::uint8_t> corrupt = GreyPng();
    // The last 12 bytes are the IEND chunk and the 4 before them the image data's checksum, so 20
    // from the end falls in the data.
    corrupt[corrupt.size() - 20] ^= 0xFF;  // inside the image data: the checksum no longer matches
    auto damaged = platform::Png::Decode(corrupt, "damaged.png");
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.errorText().rfind("Cannot read PNG damaged.png: ", 0), 0u) << damaged.errorText();
}

// Files: what is written reads back the same, and a missing or damaged file is an error naming it
// while an earlier good file at that path stays whole.
TEST(Png, FilesRoundTripAndBadFilesNameThemselves) {
    const auto folder = std::filesystem::temp_directory_path() / ("png-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "shot.png").string();
    // The half-transparent second pixel shows that colours come back unchanged, not multiplied by
    // alpha.
    platform::PngImage image{2, 1, {10, 20, 30, 255, 200, 100, 50, 128}};
    ASSERT_TRUE(platform::Png::WriteFile(path, image));
    auto read = platform::Png::ReadFile(path);
    ASSERT_TRUE(read) << read.errorText();
    EXPECT_EQ(read.value().rgba, image.rgba);

    // Nine pixels need 36 bytes and there are none, so the write fails, and its error must name
    // the path.
    auto refused = platform::Png::WriteFile(path, platform::PngImage{3, 3, {}});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.errorText().find(path), std::string::npos) << refused.errorText();
    EXPECT_TRUE(platform::Png::ReadFile(path)) << "a refused write must leave the old file";

    auto missing = platform::Png::ReadFile((folder / "none.png").string());
    ASSERT_FALSE(missing);
    // Callers can tell an absent file from a damaged one without reading the message.
    EXPECT_TRUE(missing.error().IsNotFound()) << missing.errorText();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // read.
    std::ofstream((folder / "text.png").string()) << "not a picture";
    auto damaged = platform::Png::ReadFile((folder / "text.png").string());
    ASSERT_FALSE(damaged);
    EXPECT_NE(damaged.errorText().find("text.png"), std::string::npos) << damaged.errorText();
    std::filesystem::remove_all(folder);
}

}  // namespace
