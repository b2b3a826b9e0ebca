/*
 * Checks how a canvas turns screen pixels into its own units and how group alpha reaches the drawn
 * colour. A scaler derives the canvas's scale factor from the screen size, and that factor then
 * sets both the canvas's rectangle and the pixel size of the elements on it. A change to the
 * screen or the scaler is followed by a frame or a forced update before the results are read,
 * while alpha is read straight after its setters. Refused settings are recognised by their log
 * line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"

using namespace engine;

namespace {

class CanvasTest : public testsupport::UiTest {
protected:
    CanvasScaler* MainScaler(Canvas* canvas) {
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        // Width and height ratios are both taken against this size, so a 2048x1536 screen gives
        // factor 1 whatever the match value is.
        scaler->SetReferenceResolution({2048, 1536});
        return scaler;
    }
};

}  // namespace

TEST_F(CanvasTest, ScalerFactorFollowsScreenSizeAndMatch) {
    struct Case {
        int width, height;
        float match, factor;
    };
    // Match 0 follows the width ratio and match 1 the height ratio. For 1920x1080 these are 0.9375
    // and 0.703125, and their halfway blend is about 0.812, not the plain mean 0.820.
    const std::vector<Case> cases = {
        {2048, 1536, 1, 1},
        {1920, 1080, 1, 1080.0f / 1536},
        {1920, 1080, 0, 1920.0f / 2048},
        {2732, 2048, 1, 2048.0f / 1536},
        {1080, 1920, 0, 1080.0f / 2048},
        {1080, 1920, 1, 1920.0f / 1536},
        // Halfway blends the two ratios geometrically.
        {1920, 1080, 0.5f, std::sqrt((1920.0f / 2048) * (1080.0f / 1536))},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    CanvasScaler* scaler = MainScaler(canvas);
    for (const Case& c : cases) {
        std::string label =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
        Screen::SetResolution(c.width, c.height);
        scaler->SetMatchWidthOrHeight(c.match);
        StepFrames(1);  // the UI module updates the canvases every frame
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5f) << label;
        // The rectangle is in canvas units, so the matched side keeps its reference length:
        // 1920x1080 with match 1 gives 1080 / 0.703125 = 1536 high and about 2730.7 wide.
        Rect r = canvas->rectTransform()->rect();
        EXPECT_NEAR(r.width, c.width / c.factor, 1e-2f) << label;
        EXPECT_NEAR(r.height, c.height / c.factor, 1e-2f) << label;
        // The canvas covers the screen exactly, in screen pixels.
        auto corners = canvas->rectTransform()->GetWorldCorners();
        // Corner 0 is the lower left and corner 2 the upper right. The tolerance is wider than for
        // the factor because floats near 2000 are themselves more than 1e-4 apart.
        EXPECT_NEAR(corners[0].x, 0, 1e-2f) << label;
        EXPECT_NEAR(corners[0].y, 0, 1e-2f) << label;
        EXPECT_NEAR(corners[2].x, c.width, 1e-2f) << label;
        EXPECT_NEAR(corners[2].y, c.height, 1e-2f) << label;
    }
}

TEST_F(CanvasTest, ElementAnchoredToACornerStaysInThatCornerOfAnyScreen) {
    Canvas* canvas = MakeCanvas("Canvas");
    MainScaler(canvas)->SetMatchWidthOrHeight(1);
    auto* button = GameObject::Create("button", canvas->transform())->AddComponent<Image>();
    RectTransform* rect = button->rectTransform();
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetPivot({1, 1});
    rect->SetSizeDelta({200, 100});
    // Anchor and pivot are both the upper right corner, so this is a margin of 10 canvas units
    // inwards from the screen's corner.
    rect->SetAnchoredPosition({-10, -10});
    for (auto [w, h] : std::vector<std::pair<int, int>>{{2048, 1536}, {2400, 1080}, {1024, 768}}) {
        Screen::SetResolution(w, h);
        Canvas::ForceUpdateCanvases();
        float s = canvas->scaleFactor();
        Vec3 topRight = rect->GetWorldCorners()[2];
        // The margin shrinks with the scale. On 2400x1080 the factor is 0.703125, so 10 units are
        // about 7 pixels and the right edge lies near 2393.
        EXPECT_NEAR(topRight.x, w - 10 * s, 1e-2f) << w << "x" << h;
        EXPECT_NEAR(topRight.y, h - 10 * s, 1e-2f) << w << "x" << h;
        // The lower edge is 110 units down: the margin of 10 plus the height of 100.
        EXPECT_NEAR(rect->GetWorldCorners()[0].y, h - 110 * s, 1e-2f) << w << "x" << h;
    }
}

TEST_F(CanvasTest, BadScaleSettingsAreRefusedAndKeepTheLastGoodValue) {
    Canvas* canvas = MakeCanvas("Canvas");
    CanvasScaler* scaler = MainScaler(canvas);
    // The reference size divides the screen size, so a zero side has no usable ratio. The whole
    // pair is refused, not just the zero.
    scaler->SetReferenceResolution({0, 1536});
    EXPECT_TRUE(log.HasContaining("CanvasScaler.SetReferenceResolution(0"));
    EXPECT_EQ(scaler->referenceResolution(), (Vec2{2048, 1536}));
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(-1);
    EXPECT_TRUE(log.HasContaining("CanvasScaler.SetScaleFactor(-1"));
    // A good value after the refused one must still get through. The screen is 2048x1536 here, so
    // factor 2 halves the canvas to 1024x768.
    scaler->SetScaleFactor(2);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(canvas->scaleFactor(), 2);
    EXPECT_EQ(canvas->rectTransform()->rect().size(), (Vec2{1024, 768}));
    canvas->SetScaleFactor(0);
    EXPECT_TRUE(log.HasContaining("Canvas.SetScaleFactor(0"));
}

TEST_F(CanvasTest, CanvasGroupsMultiplyAlphaUntilOneIgnoresItsParents) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* window = Element(canvas, "window", {0, 0}, {500, 500});
    auto* icon = Element(window, "icon", {10, 10}, {50, 50});
    icon->SetColor({1, 0.5f, 0.5f, 0.8f});
    auto* windowGroup = window->gameObject()->AddComponent<CanvasGroup>();
    windowGroup->SetAlpha(0.5f);
    // The group multiplies alpha alone: 0.8 x 0.5 = 0.4, while green stays at 0.5.
    EXPECT_FLOAT_EQ(icon->drawnColor().a, 0.4f);
    EXPECT_FLOAT_EQ(icon->drawnColor().g, 0.5f);

    auto* iconGroup = icon->gameObject()->AddComponent<CanvasGroup>();
    iconGroup->SetAlpha(0.25f);
    // Both groups count now: 0.8 x 0.5 x 0.25 = 0.1.
    EXPECT_FLOAT_EQ(icon->drawnColor().a, 0.1f);
    iconGroup->SetIgnoreParentGroups(true);
    // The icon's own group still applies and only the window's drops out: 0.8 x 0.25 = 0.2.
    EXPECT_FLOAT_EQ(icon->drawnColor().a, 0.2f);
    iconGroup->SetEnabled(false);  // a disabled group does nothing
    // The ignore flag goes out together with the alpha, so the window's 0.5 counts again.
    EXPECT_FLOAT_EQ(icon->drawnColor().a, 0.4f);
    // Too large an alpha is clamped to 1, unlike the scale settings above, which are refused.
    windowGroup->SetAlpha(3);
    EXPECT_EQ(windowGroup->alpha(), 1);
}
