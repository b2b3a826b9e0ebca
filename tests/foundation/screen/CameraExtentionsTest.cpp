/*
 * Checks the world sizes that CameraExtentions works out for orthographic cameras. The tests set
 * the static Screen, build cameras with MakeCamera and compare with hand-calculated values: half
 * the height is orthographicSize, and half the width is that times the screen's width over its
 * height. The last test covers the component that copies the main camera's zoom to another camera.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/camera/Screen.h"
#include "foundation/screen/CameraExtentions.h"
#include "foundation/screen/CanvasSafeArea.h"
#include "foundation/screen/CopyMainCameraSettings.h"

using namespace engine;

namespace {

class CameraExtentionsTest : public testsupport::EngineTest {
protected:
    // Resolution and safe area live in the static Screen and would otherwise outlast the test that
    // set them.
    ~CameraExtentionsTest() override { Screen::Reset(); }

    Camera* MakeCamera(const char* name, Vec3 position, float size, bool main = false) {
        GameObject* object = GameObject::Create(name);
        // The tag is what makes a camera the main one; tests without a tagged camera can therefore
        // check the case where none exists.
        if (main) object->SetTag("MainCamera");
        object->transform()->SetPosition(position);
        auto* camera = object->AddComponent<Camera>();
        camera->orthographicSize = size;
        return camera;
    }
};

}  // namespace

TEST_F(CameraExtentionsTest, ExtentsFollowTheScreenAndTheSafeAreaTakesNothingOff) {
    Camera* camera = MakeCamera("camera", {3, 2, -10}, 5);
    struct Case {
        int width, height;
        Rect safeArea;
        float halfWidth;
    };
    // The second and fourth safe areas are smaller than their screens, yet the expected half width
    // uses the full resolution: 5 * 2436 / 1125 is about 10.83, not a value based on 2172.
    for (Case c : {Case{1920, 1080, {0, 0, 1920, 1080}, 5 * 1920.0f / 1080},
                   Case{2436, 1125, {132, 63, 2172, 1062}, 5 * 2436.0f / 1125},
                   Case{2048, 1536, {0, 0, 2048, 1536}, 5 * 2048.0f / 1536},
                   Case{1080, 2340, {0, 80, 1080, 2180}, 5 * 1080.0f / 2340}}) {
        SCOPED_TRACE(c.width);
        Screen::SetResolution(c.width, c.height);
        Screen::SetSafeArea(c.safeArea);
        EXPECT_FLOAT_EQ(CameraExtentions::Extents(camera).x, c.halfWidth);
        EXPECT_FLOAT_EQ(CameraExtentions::Extents(camera).y, 5);
        EXPECT_EQ(CanvasSafeArea::GetCameraExtentsWithSafeArea(camera), CameraExtentions::Extents(camera));
        // The camera sits at height 2 with a half height of 5, so the bounds run from 2 - 5 = -3
        // up to 2 + 5 = 7.
        EXPECT_EQ(CameraExtentions::BoundsMin(camera), (Vec2{3 - c.halfWidth, -3}));
        EXPECT_EQ(CameraExtentions::BoundsMax(camera), (Vec2{3 + c.halfWidth, 7}));
    }
}

TEST_F(CameraExtentionsTest, CameraRectHasItsCornerAtTheCamera) {
    Screen::SetResolution(1600, 900);
    Camera* camera = MakeCamera("camera", {10, 5, -10}, 4.5f);
    // Half the width is 4.5 * 1600 / 900 = 8, so the rect below is 16 by 9. It starts at the
    // camera's own position and is not centred on it.
    ASSERT_EQ(CameraExtentions::Extents(camera), (Vec2{8, 4.5f}));
    EXPECT_EQ(CameraExtentions::GetCameraRect(camera), (Rect{10, 5, 16, 9}));
}

TEST_F(CameraExtentionsTest, PerspectiveOrMissingCamerasGiveZeroWithAnError) {
    Camera* camera = MakeCamera("perspective", {}, 5);
    camera->orthographic = false;
    EXPECT_EQ(CameraExtentions::Extents(camera), (Vec2{0, 0}));
    EXPECT_EQ(log.Count("Camera is not orthographic!"), 1);
    EXPECT_EQ(CameraExtentions::Extents(nullptr), (Vec2{0, 0}));
    EXPECT_EQ(CameraExtentions::GetScreenToWorldHeight(), 0);  // no main camera
    // These two come from the null camera and the missing main camera; the perspective camera logs
    // the different text counted above.
    EXPECT_EQ(log.CountContaining("CameraExtentions"), 2) << log.Dump();
}

TEST_F(CameraExtentionsTest, ScreenToWorldSizesComeFromTheMainCamera) {
    Screen::SetResolution(2000, 1000);
    MakeCamera("main", {0, 0, -10}, 6, true);
    // Full sizes, not halves: 2 * 6 = 12 high, and 12 * 2000 / 1000 = 24 wide.
    EXPECT_FLOAT_EQ(CameraExtentions::GetScreenToWorldHeight(), 12);
    EXPECT_FLOAT_EQ(CameraExtentions::GetScreenToWorldWidth(), 24);
}

TEST_F(CameraExtentionsTest, SecondCameraCopiesTheMainZoomWhenAsked) {
    Camera* main = MakeCamera("main", {}, 6, true);
    Camera* overlay = MakeCamera("overlay", {}, 3);
    auto* copy = overlay->gameObject()->AddComponent<CopyMainCameraSettings>();
    StepFrames(1);
    EXPECT_EQ(overlay->orthographicSize, 3);  // copySize off
    copy->copySize = true;
    main->orthographicSize = 7.5f;
    StepFrames(1);
    EXPECT_EQ(copy->thisCamera.get(), overlay);
    EXPECT_EQ(overlay->orthographicSize, 7.5f);
}
