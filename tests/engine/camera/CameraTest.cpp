/*
 * Checks a camera's conversions between screen, viewport and world, then its viewport rectangle,
 * aspect, choice of main camera and visibility events, along with the Screen settings these build
 * on. Screen is shared static state, so tests set the resolution they need before reading sizes.
 * Points carry the distance from the camera in z, and most numbers follow from the default half
 * height of 5 times the aspect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/camera/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Compares axis by axis, so a failure names the axis; the line reported is in here, which is why
// loops add a trace.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The default tag keeps a camera out of the running for Camera::main unless a test asks for it.
Camera* MakeCamera(const std::string& name, Vec3 position, const std::string& tag = "Untagged") {
    GameObject* o = GameObject::Create(name);
    o->SetTag(tag);
    o->transform()->SetPosition(position);
    return o->AddComponent<Camera>();
}

}  // namespace

TEST(Camera, OrthographicViewMapsScreenCornersAndCentre) {
    Engine engine;
    Screen::SetResolution(1920, 1080);
    Camera* camera = MakeCamera("Main", {3, 2, -10});
    // 1920 / 1080 times the default size of 5 gives 8.89 units from the centre to either side.
    const float halfWidth = 5 * 1920 / 1080.0f;
    // z goes in as distance from the camera: 10 in front of z -10 lands on world z 0, and 0 stays
    // in the camera's own plane.
    ExpectNear(camera->ScreenToWorldPoint({960, 540, 10}), {3, 2, 0});
    ExpectNear(camera->ScreenToWorldPoint({0, 0, 10}), {3 - halfWidth, -3, 0});
    ExpectNear(camera->ScreenToWorldPoint({1920, 1080, 0}), {3 + halfWidth, 7, -10});
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 0}), {3 + halfWidth, 7, -10});
    // The way back returns the distance too: world z 4 is 14 in front of the camera, and y 7 is
    // the top edge, 5 above the centre.
    ExpectNear(camera->WorldToViewportPoint({3, 7, 4}), {0.5f, 1, 14});
    ExpectNear(camera->WorldToScreenPoint({3 - halfWidth, 2, 0}), {0, 540, 10});

    // A quarter across and up the screen is half the half-extent from the centre: x 3 - 4.44 and y
    // 2 - 2.5. The ray starts on the near plane and runs straight ahead, as orthographic rays are
    // parallel.
    Ray ray = camera->ScreenPointToRay({480, 270, 0});
    ExpectNear(ray.origin, {3 - halfWidth / 2, -0.5f, -10 + camera->nearClipPlane});
    ExpectNear(ray.direction, Vec3::forward());
}

// Sends points there and back through an offset, a rolled and a perspective camera. Varying depths
// matter for the last one, where the same pixel maps to a different x and y at each distance.
TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    Engine engine;
    Screen::SetResolution(1280, 800);
    Camera* flat = MakeCamera("Flat", {-4, 1.5f, -10});
    flat->orthographicSize = 6.5f;
    Camera* turned = MakeCamera("Turned", {2, 0, -8});
    turned->transform()->SetRotation(Quat::Euler(0, 0, 30));
    Camera* perspective = MakeCamera("Perspective", {0, 1, -12});
    perspective->orthographic = false;
    perspective->fieldOfView = 50;
    const Vec3 screenPoints[] = {{0, 0, 10}, {1280, 800, 3}, {17.5f, 640.25f, 12}, {640, 400, 0.5f}};
    for (Camera* camera : {flat, turned, perspective}) {
        SCOPED_TRACE(camera->name());
        for (Vec3 s : screenPoints) {
            ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(s)), s, 2e-3f);
            Vec3 world = camera->ScreenToWorldPoint(s);
            ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world);
        }
    }
    // A perspective ray passes through the world point of its pixel at every depth.
    Ray ray = perspective->ScreenPointToRay({300, 700, 0});
    Vec3 far = perspective->ScreenToWorldPoint({300, 700, 20});
    // The point 20 units deep on the same pixel must lie in the ray's own direction, measured from
    // where the ray starts.
    Vec3 toFar = (far - ray.origin).Normalized();
    ExpectNear(toFar, ray.direction, 1e-4f);
}

// A camera's viewport rectangle is the part of the screen its view fills: screen points map
// through it, its aspect is its own, and a rectangle reaching past the screen is cut to it.
TEST(Camera, ViewportRectanglesPlaceTheViewOnPartOfTheScreen) {
    Engine engine;
    Screen::SetResolution(2000, 1000);
    Camera* camera = MakeCamera("Right half", {3, 2, -10});
    camera->rect = {0.5f, 0, 0.5f, 1};
    // The right half is 1000 by 1000 pixels, so the aspect is 1 and not the screen's 2, and the
    // view spans x -2..8 and y -3..7.
    EXPECT_FLOAT_EQ(camera->aspect(), 1);
    EXPECT_EQ(camera->pixelWidth(), 1000);
    EXPECT_EQ(camera->pixelRectInt(), (RectInt{1000, 0, 1000, 1000}));
    ExpectNear(camera->ScreenToWorldPoint({1500, 500, 10}), {3, 2, 0});
    ExpectNear(camera->ScreenToWorldPoint({1000, 0, 10}), {-2, -3, 0});
    ExpectNear(camera->WorldToScreenPoint({8, 7, 0}), {2000, 1000, 10});
    ExpectNear(camera->ScreenToViewportPoint({1250, 250, 0}), {0.25f, 0.25f, 0});
    ExpectNear(camera->ViewportToScreenPoint({0.25f, 0.25f, 0}), {1250, 250, 0});
    // The third point lies left of the camera's rectangle, at viewport x -0.6; conversions carry
    // on past the edges instead of clamping.
    for (Vec3 s : {Vec3{1100, 30, 10}, Vec3{1999, 999, 3}, Vec3{400, 500, 1}})
        ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(s)), s, 2e-3f);

    struct Case {
        Rect rect;
        Rect pixels;
    };
    // The rectangle is cut by its edges, not shifted: starting at -0.5 with width 1 it ends at
    // 0.5, so 1000 pixels remain, not 2000. One wholly outside collapses to an empty rectangle at
    // the screen's corner.
    for (const Case& c : {Case{{-0.5f, 0.25f, 1, 0.5f}, {0, 250, 1000, 500}},   // cut at the left edge
                          Case{{0.75f, 0.5f, 1, 1}, {1500, 500, 500, 500}},     // past the top right
                          Case{{0.2f, 0.2f, 0, 0.5f}, {400, 200, 0, 500}},      // no width
                          Case{{2, 2, 1, 1}, {2000, 1000, 0, 0}}}) {           // off the screen
        camera->rect = c.rect;
        EXPECT_EQ(camera->pixelRect(), c.pixels) << c.rect.x << ", " << c.rect.y;
        // An empty view still converts to finite points.
        Vec3 world = camera->ScreenToWorldPoint({10, 10, 10});
        EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y)) << c.rect.x;
        Vec3 screen = camera->WorldToScreenPoint({1, 1, 0});
        EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y)) << c.rect.x;
    }
}

TEST(Camera, AspectFollowsTheScreenUntilFixed) {
    Engine engine;
    testsupport::LogCapture log;
    Screen::SetResolution(2000, 1000);
    Camera* camera = MakeCamera("Main", {});
    EXPECT_FLOAT_EQ(camera->aspect(), 2);
    // The existing camera reports the new shape at once, so the aspect is not stored when the
    // camera is made.
    Screen::SetResolution(1200, 1600);
    EXPECT_FLOAT_EQ(camera->aspect(), 0.75f);
    EXPECT_EQ(camera->pixelWidth(), 1200);
    camera->SetAspect(1.5f);
    // Zero is refused and 1.5 stays; the right edge of the view is then at 5 * 1.5 = 7.5.
    camera->SetAspect(0);
    EXPECT_TRUE(log.Has("Camera(Main) - aspect must be a positive number; kept the old one."));
    EXPECT_FLOAT_EQ(camera->aspect(), 1.5f);
    EXPECT_NEAR(camera->ViewportToWorldPoint({1, 0.5f, 0}).x, 5 * 1.5f, 1e-5);
    // Back to following the screen, which by now is 1200 by 1600, not the size the camera started
    // with.
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->aspect(), 0.75f);
}

// Depth plays no part in choosing the main camera: First wins at the default depth while Second
// sits at -1.
TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera("Draw", {});
    other->depth = 5;
    Camera* first = MakeCamera("First", {}, "MainCamera");
    Camera* second = MakeCamera("Second", {}, "MainCamera");
    second->depth = -1;
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    // Depth does order this list, -1 before 5, although Draw was created earlier. First is missing
    // because its object is inactive.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{second, other}));
}

TEST(Screen, SettingsHoldWhatTestsSetAndRefuseNonsense) {
    testsupport::LogCapture log;
    // Earlier tests may have left their own resolution behind, so the defaults are read after a
    // reset.
    Screen::Reset();
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1920, 1080}));
    EXPECT_TRUE(Screen::cutouts().empty());
    EXPECT_EQ(Screen::deviceOrientation(), DeviceOrientation::Unknown);

    Screen::SetResolution(0, 900);
    EXPECT_TRUE(log.Has("Screen.SetResolution(0, 900) refused: both sizes must be at least 1 pixel."));
    EXPECT_EQ(Screen::width(), 1920);
    // Without a safe area of its own it is the whole screen, whatever the size.
    Screen::SetResolution(2400, 1080);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 2400, 1080}));
    Screen::SetSafeArea({90, 0, 2310, 1080});
    // A negative width is refused as a whole and the area set just before stays.
    Screen::SetSafeArea({0, 0, -1, 10});
    EXPECT_TRUE(log.HasContaining("Screen.SetSafeArea refused"));
    EXPECT_EQ(Screen::safeArea(), (Rect{90, 0, 2310, 1080}));
    Screen::SetCutouts({{0, 400, 90, 280}});
    Screen::SetOrientation(ScreenOrientation::Portrait);
    Screen::SetDeviceOrientation(DeviceOrientation::FaceUp);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(Screen::cutouts(), (std::vector<Rect>{{0, 400, 90, 280}}));
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::deviceOrientation(), DeviceOrientation::FaceUp);
    // Pins the number behind NeverSleep, so a change to the constant would show up here.
    EXPECT_EQ(Screen::sleepTimeout(), -1);

    // Resets again so the custom safe area, cutouts and timeout do not leak into later tests.
    Screen::Reset();
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
}

namespace {
// Counts the changes between seen and unseen, so a repeated call for an unchanged state would show
// as a count above 1.
class VisibilityProbe : public engine::Behaviour {
public:
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
    int visible = 0, invisible = 0;
};
}  // namespace

TEST(CameraVisibility, RenderersSeenByAnEnabledOrthographicCameraAreVisible) {
    engine::Engine engine;
    engine::Screen::SetResolution(1000, 500);
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;  // the view spans x -10..10, y -5..5
    auto* box = engine::GameObject::Create("box");
    auto* probe = box->AddComponent<VisibilityProbe>();
    box->AddComponent<engine::SpriteRenderer>()->SetSprite(engine::Sprite::Create("box", nullptr, {0, 0, 100, 100}));
    engine.Step(1 / 60.f);
    EXPECT_EQ(probe->visible, 1);
    // The view ends at x 10, so the box is out as long as it reaches less than 2 units left of its
    // position at the sprite's default scale.
    box->transform()->SetPosition({12, 0, 0});
    engine.Step(1 / 60.f);
    EXPECT_EQ(probe->invisible, 1);
    box->transform()->SetPosition({9, 0, 0});
    // At x 9 the box would be in view again, so the unchanged count can come only from the camera
    // being off.
    camera->SetEnabled(false);
    engine.Step(1 / 60.f);
    EXPECT_EQ(probe->visible, 1);
}
