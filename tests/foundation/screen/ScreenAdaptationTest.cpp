/*
 * Checks components that adapt the scene to the screen or hold the current canvas. The first test
 * sets an orientation, steps one frame and reads the scale of the art. The second compares two
 * static instances with opposite rules: the safe area canvas keeps the first one made, the main
 * canvas references move on to the latest. Screen state is shared, so the fixture resets it after
 * each test.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/camera/Screen.h"
#include "foundation/window/CanvasReferences.h"
#include "foundation/screen/CanvasSafeArea.h"
#include "foundation/screen/OrientationFix.h"

using namespace engine;

namespace {

class ScreenAdaptationTest : public testsupport::EngineTest {
protected:
    ~ScreenAdaptationTest() override { Screen::Reset(); }
};

}  // namespace

TEST_F(ScreenAdaptationTest, LoaderArtShrinksOnlyInPortrait) {
    struct Case {
        ScreenOrientation orientation;
        Vec3 scale;
    };
    // Portrait sets x and y to 0.3 and leaves z alone; the odd z of 2 would show a scale that
    // overwrote all three axes.
    for (Case c : {Case{ScreenOrientation::Portrait, {0.3f, 0.3f, 2}},
                   Case{ScreenOrientation::PortraitUpsideDown, {0.3f, 0.3f, 2}},
                   Case{ScreenOrientation::LandscapeLeft, {1, 1, 2}}}) {
        Screen::SetOrientation(c.orientation);
        GameObject* owl = GameObject::Create("owl");
        owl->transform()->SetLocalScale({1, 1, 2});
        GameObject::Create("loader")->AddComponent<OrientationFix>()->owl = owl->transform();
        StepFrames(1);
        EXPECT_EQ(owl->transform()->localScale(), c.scale);
    }
    // Without its art set it does nothing.
    Screen::SetOrientation(ScreenOrientation::Portrait);
    GameObject::Create("loader")->AddComponent<OrientationFix>();
    StepFrames(1);
}

TEST_F(ScreenAdaptationTest, SafeAreaCanvasKeepsTheFirstAndCanvasReferencesTheLatest) {
    GameObject* first = GameObject::Create("Safe area canvas");
    auto* canvas = first->AddComponent<Canvas>();
    auto* safeArea = first->AddComponent<CanvasSafeArea>();
    // Held through a Ref because this component is removed during the next frame; the Ref then
    // turns false, where a raw pointer would dangle.
    Ref<CanvasSafeArea> later(GameObject::Create("Another")->AddComponent<CanvasSafeArea>());
    StepFrames(1);
    EXPECT_EQ(CanvasSafeArea::Instance.get(), safeArea);
    EXPECT_EQ(safeArea->canvas.get(), canvas);
    EXPECT_FALSE(later);

    auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* oldMain = GameObject::Create("Old main canvas")->AddComponent<CanvasReferences>();
    auto* newMain = GameObject::Create("Main canvas")->AddComponent<CanvasReferences>();
    EXPECT_EQ(CanvasReferences::Instance.get(), newMain);
    StepFrames(1);
    EXPECT_EQ(newMain->eventSystem.get(), events);
    // The older object going must not clear the instance, which already points to the newer one.
    // It becomes empty only once the newest is destroyed.
    Destroy(oldMain->gameObject());
    StepFrames(1);
    EXPECT_EQ(CanvasReferences::Instance.get(), newMain);
    Destroy(newMain->gameObject());
    StepFrames(1);
    EXPECT_FALSE(CanvasReferences::Instance);
}
