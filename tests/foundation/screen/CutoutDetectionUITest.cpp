/*
 * Checks that UI elements are moved sideways out of screen cutouts. OverlapWidth is tested first
 * as plain arithmetic; the other tests build a canvas, set cutouts on the static Screen and
 * compare positions after a fit has run. A fit comes after a delay, from a direct CarryFromNotch
 * call or after the device is turned, so time is stepped between the checks. Cutouts are in screen
 * pixels while anchored positions are in canvas units, and the canvas scale converts between the
 * two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/camera/Screen.h"
#include "foundation/screen/CutoutDetectionUI.h"
#include "foundation/screen/DeviceOrientationChange.h"
#include "foundation/common/RectTransformExtensions.h"

using namespace engine;

namespace {

class CutoutDetectionUITest : public testsupport::EngineTest {
protected:
    // Size, cutouts and orientation are static and would carry over into later tests.
    ~CutoutDetectionUITest() override { Screen::Reset(); }

    /// The main canvas as the game authors it: reference height 1536, scaled by height.
    void MakeCanvas(int width, int height) {
        Screen::SetResolution(width, height);
        GameObject* object = GameObject::Create("Canvas");
        auto* scaler = object->AddComponent<CanvasScaler>();
        scaler->SetReferenceResolution({2048, 1536});
        scaler->SetMatchWidthOrHeight(1);
        canvas = object->AddComponent<Canvas>();
        // Brings the scale up to date now, because MakeElement divides by it before any frame has
        // run.
        canvas->UpdateCanvas();
    }

    /// A square element of `size` canvas units on the canvas, centred at screen pixel (x, y).
    RectTransform* MakeElement(const std::string& name, float size, Vec2 screenCentre) {
        auto* rect = GameObject::Create(name, canvas->transform())->AddComponent<RectTransform>();
        // With both anchors in the lower left corner, the anchored position is the distance from
        // that corner. At height 1125 the scale is 1125 / 1536 = 0.732, so screen pixel 80 becomes
        // about 109 units.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetSizeDelta({size, size});
        rect->SetAnchoredPosition(screenCentre / canvas->scaleFactor());
        return rect;
    }

    Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(CutoutDetectionUITest, OverlapWidthClearsTheSpanTowardTheNearerHalf) {
    Screen::SetResolution(2000, 1000);
    struct Case {
        Vec2 min, max;
        Rect notch;
        float expected;
    };
    // In the left half the result is the cutout's right edge minus the span's left end: 80 - 40 =
    // 40, or 80 - 10 = 70. In the right half it is the span's right end minus the cutout's left
    // edge: 1990 - 1950 = 40. Height 800 is above the cutout's top at 300 + 400 = 700 and gives 0,
    // while height 300, exactly on the edge, still counts.
    for (Case c : {
             Case{{40, 500}, {140, 500}, {0, 300, 80, 400}, 40},      // left edge 40 px inside
             Case{{1900, 500}, {1990, 500}, {1950, 300, 50, 400}, 40},  // right half: to the left edge
             Case{{10, 500}, {50, 500}, {0, 300, 80, 400}, 70},       // span inside the cutout
             Case{{100, 500}, {200, 500}, {0, 300, 80, 400}, 0},      // beside it
             Case{{40, 800}, {140, 800}, {0, 300, 80, 400}, 0},       // above it
             Case{{40, 300}, {140, 300}, {0, 300, 80, 400}, 40},      // on its lower edge
         }) {
        SCOPED_TRACE(c.min.x);
        EXPECT_FLOAT_EQ(CutoutDetectionUI::OverlapWidth(c.min, c.max, c.notch), c.expected);
    }
}

TEST_F(CutoutDetectionUITest, FitsButtonsOutOfCutoutsForScreenSizes) {
    struct Case {
        const char* device;
        int width, height;
        std::vector<Rect> cutouts;
        float leftEdgePx;       // where the 100-unit button's left edge starts, screen pixels
        float expectedLeftPx;   // where it ends
    };
    // With two cutouts the button at 40 needs 20 to pass the first, which ends at 60, and from
    // there 30 more to pass the second, ending at 90. On the right, the button's right edge has to
    // stop at 2880, so its width in pixels, 100 * 1440 / 1536 = 93.75, is taken off.
    for (const Case& c : std::vector<Case>{
             {"notch on the left", 2436, 1125, {{0, 312, 90, 500}}, 50, 90},
             {"notch on the right", 2960, 1440, {{2880, 600, 80, 240}}, 2820, 2880 - 100.0f * 1440 / 1536},
             {"no cutout", 1920, 1080, {}, 20, 20},
             {"cutout above the button", 2340, 1080, {{0, 900, 90, 180}}, 50, 50},
             {"two cutouts add up", 2400, 1080, {{0, 400, 60, 300}, {0, 400, 90, 300}}, 40, 90},
         }) {
        SCOPED_TRACE(c.device);
        MakeCanvas(c.width, c.height);
        Screen::SetCutouts(c.cutouts);
        float factor = static_cast<float>(c.height) / 1536;
        float half = 50 * factor;
        float centreY = static_cast<float>(c.height) / 2;
        engine->BeginBatch();
        RectTransform* button = MakeElement("Button", 100, {c.leftEdgePx + half, centreY});
        // Smaller than the button but centred on the same x, so a fit of its own would differ: in
        // the first case its left edge is near 72 px and would need 18 px, not the button's 40. An
        // equal shift shows that it follows the button.
        RectTransform* badge = MakeElement("Badge", 40, {c.leftEdgePx + half, centreY + 200});
        auto* fit = button->gameObject()->AddComponent<CutoutDetectionUI>();
        fit->pinnedTransforms = {badge};
        fit->delayedDetection = 0.5f;
        engine->EndBatch();
        Vec2 buttonStart = button->anchoredPosition(), badgeStart = badge->anchoredPosition();

        StepSeconds(0.45);
        EXPECT_EQ(button->anchoredPosition(), buttonStart) << "fits only after its delay";
        // Brings the total to 0.55 s, just past the delay of 0.5 s.
        StepSeconds(0.1);
        Rect world = RectTransformExtensions::WorldRect(*button);
        EXPECT_NEAR(world.x, c.expectedLeftPx, 0.01f);
        // Turns the pixel shift into canvas units: in the first case 90 - 50 = 40 px, and 40 *
        // 1536 / 1125 is about 54.6 units.
        float shift = (c.expectedLeftPx - c.leftEdgePx) * 1536 / static_cast<float>(c.height);
        EXPECT_NEAR(button->anchoredPosition().x - buttonStart.x, shift, 0.01f);
        EXPECT_NEAR(badge->anchoredPosition().x - badgeStart.x, shift, 0.01f);
        EXPECT_FLOAT_EQ(badge->anchoredPosition().y, badgeStart.y);

        // Every fit starts from the saved positions, so a second one ends at the same place.
        fit->CarryFromNotch();
        EXPECT_NEAR(RectTransformExtensions::WorldRect(*button).x, c.expectedLeftPx, 0.01f);
        // Without cutouts the fit only restores the saved positions.
        Screen::SetCutouts({});
        fit->CarryFromNotch();
        EXPECT_EQ(button->anchoredPosition(), buttonStart);
        EXPECT_EQ(badge->anchoredPosition(), badgeStart);
        DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(CutoutDetectionUITest, TurningTheDeviceFitsAtOnceAndAfterOneAndTwoSeconds) {
    // Set before the watcher exists, so that the later LandscapeLeft is a real change from a known
    // orientation.
    Screen::SetDeviceOrientation(DeviceOrientation::Portrait);
    MakeCanvas(2436, 1125);
    Screen::SetCutouts({{0, 312, 90, 500}});
    RectTransform* button = MakeElement("Button", 100, {80, 562});
    button->gameObject()->AddComponent<CutoutDetectionUI>();
    auto* watcher = FindObjectOfType<DeviceOrientationChange>();
    ASSERT_NE(watcher, nullptr);  // added to the element's object: the scene had none
    EXPECT_EQ(watcher->gameObject(), button->gameObject());
    StepSeconds(3.0);  // the start-up fits are done
    Vec2 fitted = button->anchoredPosition();
    int turns = 0;
    watcher->OnOrientationChange.Add([&] { ++turns; });

    // Lying flat says nothing about the screen.
    Screen::SetDeviceOrientation(DeviceOrientation::FaceUp);
    StepSeconds(1.0);
    EXPECT_EQ(turns, 0);

    Screen::SetDeviceOrientation(DeviceOrientation::LandscapeLeft);
    const Vec2 displaced{500, 500};
    button->SetAnchoredPosition(displaced);  // only a fit brings it back
    ASSERT_TRUE(StepUntil([&] { return turns == 1; }, 31)) << "seen within half a second of real time";
    // No frame passes between seeing the turn and this check, so the first fit has to run along
    // with the event.
    EXPECT_EQ(button->anchoredPosition(), fitted);
    button->SetAnchoredPosition(displaced);
    double elapsed = 0;
    // Each target counts from the moment the turn was seen. The time is added up from the frames
    // really stepped, so rounding to whole frames does not build up over the calls.
    auto stepTo = [&](double seconds) { elapsed += StepSeconds(seconds - elapsed) * static_cast<double>(kFrame); };
    stepTo(0.95);
    EXPECT_EQ(button->anchoredPosition(), displaced);
    stepTo(1.05);
    EXPECT_EQ(button->anchoredPosition(), fitted);
    button->SetAnchoredPosition(displaced);
    stepTo(1.95);
    EXPECT_EQ(button->anchoredPosition(), displaced);
    stepTo(2.05);
    EXPECT_EQ(button->anchoredPosition(), fitted);
    // The same displacement was undone by the fits at one and two seconds. This time it must stay
    // until 3.5 s, which shows that no further fit follows.
    button->SetAnchoredPosition(displaced);
    stepTo(3.5);
    EXPECT_EQ(button->anchoredPosition(), displaced);
    EXPECT_EQ(turns, 1);
}
