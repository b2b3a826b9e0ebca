/*
 * Checks pixel access, sampling, copying, scaling and PNG conversion of textures, and reading
 * pixels back from a render target. A texture has pixels that code edits and an image that drawing
 * uses; edits reach the image through Apply, while loading a PNG updates both. Rows count from the
 * bottom throughout. Bad input is logged and leaves the pixels as they were.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kClear{0, 0, 0, 0};

// A 2 × 2 texture: red, blue along the bottom row; blue, red on top.
Texture2D Checker() {
    Texture2D texture("checker", 2, 2);
    // Pixels run along each row from the left, bottom row first, so index 2 is the left pixel of
    // the top row.
    texture.SetPixels32({kRed, kBlue, kBlue, kRed});
    return texture;
}

TEST(Texture2D, PixelsAreBottomUpClampedOnReadAndIgnoredOutsideOnWrite) {
    testsupport::LogCapture log;
    Texture2D texture = Checker();
    EXPECT_EQ(texture.GetPixel(1, 0), Color::blue());  // row 0 is the bottom row
    EXPECT_EQ(texture.GetPixel(0, 1), Color::blue());
    EXPECT_EQ(texture.GetPixel(5, -3), Color::blue());  // clamped to (1, 0)
    texture.SetPixel(2, 0, Color::green());
    // Scaled by 255, red is 127.5 and becomes 128, while green is 2.5 and becomes 2; rounding
    // halves up would give 3. Blue and alpha are cut to 255 and 0.
    texture.SetPixel(0, 0, Color(0.5f, 1.0f / 255 * 2.5f, 2.0f, -1.0f));  // channels clamp, halves go to even
    EXPECT_EQ(texture.pixels().At(0, 0), (Color32{128, 2, 255, 0}));
    EXPECT_EQ(texture.GetPixels32().size(), 4u);

    texture.SetPixels(std::vector<Color>(3, Color::white()));
    EXPECT_TRUE(log.HasContaining("3 colours for 4 pixels; nothing set."));
    // A list of the wrong length sets nothing, not even the pixels it has colours for.
    EXPECT_EQ(texture.pixels().At(1, 1), kRed);
}

TEST(Texture2D, BilinearSamplesBetweenPixelCentresAndClampsAtTheEdges) {
    Texture2D texture("ramp", 2, 1);
    texture.SetPixels({Color::black(), Color::white()});
    EXPECT_EQ(texture.GetPixelBilinear(0.25f, 0.5f), Color::black());  // first pixel's centre
    // With two pixels the centres lie at u = 0.25 and 0.75, so 0.5 is an even mix of both.
    EXPECT_EQ(texture.GetPixelBilinear(0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(texture.GetPixelBilinear(-3.0f, 9.0f), Color::black());
    EXPECT_EQ(texture.GetPixelBilinear(1.0f, 0.0f), Color::white());
}

TEST(Texture2D, ApplyPublishesPixelsAndCanDropTheCpuCopy) {
    testsupport::LogCapture log;
    Texture2D texture = Checker();
    EXPECT_EQ(texture.image()->At(0, 0), kClear);  // drawing shows the pixels only after Apply
    auto before = texture.revision();
    texture.Apply();
    EXPECT_EQ(texture.image()->At(0, 0), kRed);
    EXPECT_GT(texture.revision(), before);

    // The second argument gives up the editable pixels. Reads then return clear and log a message,
    // but the image for drawing stays.
    texture.Apply(false, true);
    EXPECT_FALSE(texture.isReadable());
    EXPECT_EQ(texture.GetPixel(0, 0), Color::clear());
    EXPECT_TRUE(log.HasContaining("'checker': the texture is no longer readable"));
    EXPECT_EQ(texture.image()->At(0, 0), kRed);
}

TEST(Texture2D, FillCopyAndScale) {
    Texture2D canvas("canvas", 4, 4);
    canvas.Fill(Color::white());
    Texture2D checker = Checker();
    canvas.CopyRect(checker, {0, 0, 2, 2}, 3, 3);  // only (0, 0) of the checker lands inside
    EXPECT_EQ(canvas.pixels().At(3, 3), kRed);
    EXPECT_EQ(canvas.pixels().At(2, 3), (Color32{255, 255, 255, 255}));

    // A copy within one texture reads the pixels as they were; a huge rect only copies the overlap.
    Texture2D strip("strip", 3, 1);
    strip.SetPixels32({kRed, kBlue, kClear});
    // The target overlaps the source. Copying in place from left to right would overwrite the blue
    // before it is read and give three reds.
    strip.CopyRect(strip, {0, 0, 2, 1}, 1, 0);
    EXPECT_EQ(strip.GetPixels32(), (std::vector<Color32>{kRed, kRed, kBlue}));
    // Walking this rect cell by cell would mean 4 × 10^18 steps, so it has to be clipped first.
    // The corner keeps its red from the earlier copy.
    canvas.CopyRect(checker, {-1000000000, -1000000000, 2000000000, 2000000000}, 0, 0);
    EXPECT_EQ(canvas.pixels().At(3, 3), kRed);

    Texture2D nearest = Checker();
    nearest.Scale(4, 2, ScaleFilter::Nearest);
    EXPECT_EQ(nearest.width(), 4);
    // Only the width doubles, so each pixel appears twice in its row and the rows stay in order.
    EXPECT_EQ(nearest.GetPixels32(), (std::vector<Color32>{kRed, kRed, kBlue, kBlue, kBlue, kBlue, kRed, kRed}));

    Texture2D bilinear("ramp", 2, 1);
    bilinear.SetPixels({Color::black(), Color::white()});
    bilinear.Scale(4, 1, ScaleFilter::Bilinear);
    // Target centres at 1/8, 3/8, 5/8, 7/8 of the width: 0, a quarter, three quarters, 1.
    std::vector<std::uint8_t> reds;
    for (Color32 c : bilinear.GetPixels32()) reds.push_back(c.r);
    // A quarter of 255 is 63.75 and rounds to 64; three quarters is 191.25 and rounds to 191. The
    // outer centres lie beyond the source centres and clamp to the end colours.
    EXPECT_EQ(reds, (std::vector<std::uint8_t>{0, 64, 191, 255}));
}

TEST(Texture2D, PngRoundTripFlipsRowsAndDamagedDataIsAnErrorNamingTheSource) {
    testsupport::LogCapture log;
    Texture2D texture("picture", 3, 2);
    // PNG stores the top row first. Marking two opposite corners differently makes a flip done on
    // one side only show up in the comparison.
    texture.SetPixel(0, 0, Color::red());   // bottom left
    texture.SetPixel(2, 1, Color(0, 0, 1, 0.5f));  // top right, half transparent
    std::vector<std::uint8_t> png = texture.EncodeToPNG();
    // The PNG signature alone takes 8 bytes, with the letters PNG from the second byte on.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');

    Texture2D loaded("loaded", 1, 1);
    ASSERT_TRUE(loaded.LoadImage(png, "picture.png"));
    EXPECT_EQ(loaded.width(), 3);
    EXPECT_EQ(loaded.height(), 2);
    EXPECT_EQ(loaded.GetPixels32(), texture.GetPixels32());
    // The image is current without a call to Apply. Half alpha is 127.5 and is stored as 128.
    EXPECT_EQ(loaded.image()->At(2, 1), (Color32{0, 0, 255, 128}));

    // Half the file still has a valid signature, so this fails later in decoding than the three
    // stray bytes or the empty list below.
    std::vector<std::uint8_t> damaged(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    EXPECT_FALSE(loaded.LoadImage(damaged, "CraftedItems/Item3.png"));
    EXPECT_FALSE(loaded.LoadImage({1, 2, 3}, "CraftedItems/Item4.png"));
    EXPECT_FALSE(loaded.LoadImage({}, "CraftedItems/Item5.png"));
    EXPECT_TRUE(log.HasContaining("Cannot read PNG CraftedItems/Item3.png")) << log.Dump();
    EXPECT_TRUE(log.HasContaining("Cannot read PNG CraftedItems/Item4.png")) << log.Dump();
    EXPECT_TRUE(log.HasContaining("Cannot read PNG CraftedItems/Item5.png: no data")) << log.Dump();
    EXPECT_EQ(loaded.width(), 3);  // unchanged by the failures
    EXPECT_EQ(loaded.GetPixels32(), texture.GetPixels32());
}

TEST(RenderTexture, ClearsAndIsReadIntoATextureByRect) {
    testsupport::LogCapture log;
    auto target = std::make_shared<RenderTexture>("target", 4, 4);
    EXPECT_EQ(target->pixels().At(0, 0), kClear);
    target->Clear(Color::white());
    target->pixels().Set(1, 2, kBlue);
    Texture2D copy("copy", 2, 2);
    copy.ReadPixels({1, 2, 2, 2}, 0, 0, target.get());
    // The rect starts at (1, 2) in the target, so the blue pixel lands at (0, 0) of the copy.
    EXPECT_EQ(copy.GetPixels32(), (std::vector<Color32>{kBlue, {255, 255, 255, 255}, {255, 255, 255, 255},
                                                        {255, 255, 255, 255}}));

    Texture2D none("none", 1, 1);
    // Without a target argument the active render texture is read, and none is active yet.
    none.ReadPixels({0, 0, 1, 1}, 0, 0);
    EXPECT_TRUE(log.Has("Texture2D.ReadPixels on 'none': no render target is active."));
    RenderTexture::SetActive(target.get());
    none.ReadPixels({1, 2, 1, 1}, 0, 0);
    EXPECT_EQ(none.pixels().At(0, 0), kBlue);
    target.reset();
    // Releasing the last owner destroys the target, which must also stop being the active one, or
    // active() would return a dangling pointer.
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

}  // namespace
