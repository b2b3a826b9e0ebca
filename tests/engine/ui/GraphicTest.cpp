/*
 * Checks what images, raw images and texts report about their own size and content: the filled
 * part of a bar, the native size in pixels, and the width, height and lines of a text. Each test
 * puts elements on one plain canvas, changes a setting and reads the result straight back, without
 * stepping frames. Out-of-range values are part of most checks, and they are clamped, refused or
 * taken as "none" depending on the setting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"
#include "engine/render/Material.h"
#include "engine/ui/RawImage.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {
class GraphicTest : public testsupport::UiTest {
protected:
    // Set before any test body runs; MakeCanvas can be called here because the base fixture is
    // already built.
    Canvas* canvas = MakeCanvas("Canvas");
};
}  // namespace

TEST_F(GraphicTest, FilledImageShowsItsFillAmountFromTheOrigin) {
    auto* bar = Element(canvas, "fill", {0, 0}, {400, 50});
    bar->SetType(Image::Type::Filled);
    struct Case {
        float amount;
        Image::FillOrigin origin;
        float expectedAmount, xMin, width;
    };
    // The bar is 400 wide: 0.425 gives 170 from the left, and 0.25 from the right gives 100
    // starting at 300. Amounts outside 0 to 1 are clamped, so 1.2 fills the bar and -0.5 empties
    // it.
    const std::vector<Case> cases = {
        {0.425f, Image::FillOrigin::LeftOrBottom, 0.425f, 0, 170},
        {0.25f, Image::FillOrigin::RightOrTop, 0.25f, 300, 100},
        {1.2f, Image::FillOrigin::LeftOrBottom, 1, 0, 400},
        {-0.5f, Image::FillOrigin::LeftOrBottom, 0, 0, 0},
    };
    for (const Case& c : cases) {
        bar->SetFillOrigin(c.origin);
        bar->SetFillAmount(c.amount);
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.expectedAmount) << c.amount;
        EXPECT_NEAR(bar->filledRect().xMin(), c.xMin, 1e-3f) << c.amount;
        EXPECT_NEAR(bar->filledRect().width, c.width, 1e-3f) << c.amount;
        EXPECT_EQ(bar->filledRect().height, 50);
    }
    // The last case left the amount at 0, so the full width can only come from the changed type.
    bar->SetType(Image::Type::Simple);  // only filled images are cut
    EXPECT_EQ(bar->filledRect().width, 400);
}

TEST_F(GraphicTest, NativeSizeComesFromTheSpritePixels) {
    auto texture = std::make_shared<Texture>("atlas", 512, 512);
    auto* logo = Element(canvas, "logo", {0, 0}, {10, 10});
    logo->SetNativeSize();  // no sprite: nothing happens
    EXPECT_EQ(logo->rectTransform()->sizeDelta(), (Vec2{10, 10}));
    // The size is that of the sprite's own 300 x 120 part, not of the 512 x 512 atlas it is cut
    // from.
    logo->SetSprite(Sprite::Create("logo_v2", texture, {0, 0, 300, 120}));
    logo->SetMaterial(std::make_shared<Material>("OverlayColorMat"));
    logo->SetNativeSize();
    EXPECT_EQ(logo->rectTransform()->rect().size(), (Vec2{300, 120}));
    EXPECT_EQ(logo->spriteName(), "logo_v2");
    EXPECT_EQ(logo->materialName(), "OverlayColorMat");
    // The same pixels at 200 per unit are twice as dense as those of the first sprite, so the size
    // halves to 150 x 60.
    logo->SetSprite(Sprite::Create("hd", texture, {0, 0, 300, 120}, {0.5f, 0.5f}, 200));
    logo->SetNativeSize();
    EXPECT_EQ(logo->rectTransform()->rect().size(), (Vec2{150, 60}));

    auto* picture = Element<RawImage>(canvas, "picture", {0, 0}, {10, 10});
    picture->SetTexture(std::make_shared<Texture>("(runtime) crafted 0 texture id 3", 256, 128));
    // A raw image has no sprite, so the whole texture sets its size.
    picture->SetNativeSize();
    EXPECT_EQ(picture->rectTransform()->rect().size(), (Vec2{256, 128}));
}

TEST_F(GraphicTest, TextKeepsMarkupAndMeasuresWithTheFixedMetric) {
    auto* label = Element<Text>(canvas, "label", {0, 0}, {300, 100});
    label->SetFontSize(20);  // 10 units per character, 24 per line
    const std::string countdown = "<mspace=0.6em>01:05:09</mspace>";
    label->SetText(countdown);
    EXPECT_EQ(label->text(), countdown);
    EXPECT_EQ(label->visibleText(), "01:05:09");
    // Eight visible characters at 0.6 x 20 = 12 each make 96. Counting the markup would give far
    // more.
    EXPECT_NEAR(label->preferredWidth(), 8 * 12, 1e-3f);  // monospaced at 0.6 em
    EXPECT_NEAR(label->preferredHeight(), 24, 1e-3f);

    label->SetText("<color=#FF0000>42</color>%");
    EXPECT_EQ(label->visibleText(), "42%");
    EXPECT_NEAR(label->preferredWidth(), 30, 1e-3f);
    label->SetText("a < b");  // not a tag
    EXPECT_EQ(label->visibleText(), "a < b");

    // 300 units hold 30 characters: lines break at plain spaces, never at no-break spaces.
    label->SetText("the quick brown fox jumps over the lazy dog");
    // The first line is exactly 30 characters long: a line that just fits is not broken.
    EXPECT_EQ(label->lines(), (std::vector<std::string>{"the quick brown fox jumps over", "the lazy dog"}));
    EXPECT_NEAR(label->preferredHeight(), 48, 1e-3f);
    const std::string nbsp = "\xC2\xA0";
    // Each no-break space is two bytes but one character. The joined words make 30 characters and
    // fit; counted as 35 bytes they would be too long.
    label->SetText("the" + nbsp + "quick" + nbsp + "brown" + nbsp + "fox" + nbsp + "jumps" + nbsp + "over the");
    EXPECT_EQ(label->lines(), (std::vector<std::string>{"the" + nbsp + "quick" + nbsp + "brown" + nbsp + "fox" +
                                                            nbsp + "jumps" + nbsp + "over",
                                                        "the"}));
    label->SetText("one\ntwo\n\nfour");
    // The empty line between the two breaks takes up height too, so there are four lines.
    EXPECT_NEAR(label->preferredHeight(), 4 * 24, 1e-3f);
    label->SetText("");
    // Empty text has no lines at all, not one blank line of 24.
    EXPECT_EQ(label->preferredHeight(), 0);

    label->SetFontSize(0);
    EXPECT_TRUE(log.HasContaining("Text.SetFontSize(0"));
    // Refused, so the old size stays.
    EXPECT_EQ(label->fontSize(), 20);

    // An outline does not change the layout; a width that is no positive number removes it.
    label->SetText("42");
    const float width = label->preferredWidth();
    label->SetOutline({0.2f, 0.1f, 0, 1}, 3);
    EXPECT_EQ(label->outlineWidth(), 3);
    EXPECT_EQ(label->preferredWidth(), width);
    for (float bad : {0.0f, -2.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        // Put back to 3 before each bad width, so that every value has to remove an outline
        // itself. Infinity is greater than zero and NaN fails every comparison, so a simple sign
        // check would not catch both.
        label->SetOutline({0, 0, 0, 1}, 3);
        label->SetOutline({0, 0, 0, 1}, bad);
        EXPECT_EQ(label->outlineWidth(), 0) << bad;
    }
}
