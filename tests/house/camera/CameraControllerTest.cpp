/*
 * Drives the house camera rig by hand-stepped frames and checks which camera is live, how large
 * its view is and where it stands. Build() makes the tagged main camera, has HouseCameraRig make
 * the controller and its cameras from the authored layout, and steps one frame, in which the view
 * is fitted to the screen. The tests then call the controller and count callbacks, also for zooms
 * and scrolls that are replaced midway. Screen size and house area are global state, set before
 * Build() and cleared after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraConfiner2D.h"
#include "engine/camera/CameraFramingBody.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/Screen.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "house/HouseController.h"
#include "engine/core/Transform.h"
#include "foundation/scene/GameManager.h"
#include "foundation/scene/SceneLayout.h"
#include "foundation/touch/TouchControls.h"
#include "house/camera/ActiveAreaConfinerController.h"
#include "house/camera/CameraController.h"
#include "house/camera/CameraHysteresis.h"
#include "house/camera/HouseCameraRig.h"
#include "house/camera/IHouseCameraArea.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Half the height of the view: at 16:9 the view is 10.8 high and 19.2 wide, so its half width is
// 5.4 * 16 / 9 = 9.6, a figure many checks below rest on.
constexpr float kAuthoredSize = 5.4f;  // the house's main camera
// The two ends of the zoom range: Zoom(1) ends at this size and Zoom(0) at kZoomIn, with values
// between them spread evenly, so 0.5 means 4.2.
constexpr float kZoomOut = 5.4f;       // HouseCameras.json
constexpr float kZoomIn = 3.0f;

// Counts the calls instead of changing an area, so a test can tell how often the rig asked for
// each.
struct FakeHouseArea : IHouseCameraArea {
    int padding = 0;
    int recalculations = 0;
    void AddVerticalPadding() override { ++padding; }
    void RecalculateActiveArea() override { ++recalculations; }
};

// The authored rig over a 16:9 main camera, with the house area faked.
class CameraControllerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        Screen::SetResolution(1920, 1080);
        // Set before any rig is built, because the first frame's fit already calls the area.
        CameraController::houseArea = &area;
    }
    void TearDown() override {
        // The static pointer leads to a member of this fixture, so it must not outlast the test.
        CameraController::houseArea = nullptr;
        Screen::Reset();
    }

    // Builds the rig and runs its first frame.
    void Build(bool withTouches = false) {
        // The main camera has to exist and carry its tag before HouseCameraRig::Build(), which
        // refuses to build without one.
        GameObject* main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->transform()->SetPosition({0, 0, -10});
        camera = main->AddComponent<Camera>();
        camera->orthographicSize = kAuthoredSize;
        if (withTouches) touches = GameObject::Create("Touches")->AddComponent<TouchControls>();
        auto parts = HouseCameraRig::Build();
        // ASSERT_TRUE may stand only in a function that returns void, so the parts are handed on
        // through fields.
        ASSERT_TRUE(parts) << log.Dump();
        rig = parts->controller;
        activeArea = parts->activeArea;
        // The first fit happens in this frame; sizes and padding are meant to be read only after
        // it.
        StepFrames(1);
    }

    // Takes the rig and the main camera down, as leaving the scene does.
    void DestroyRig() {
        // The list belongs to the rig, so the cameras go first and the rig after them. The camera
        // and activeArea fields are set afresh by the next Build() and must not be read before it.
        for (auto& cam : rig->vCamList)
            if (cam.get()) engine->DestroyImmediate(cam->gameObject());
        engine->DestroyImmediate(rig->gameObject());
        engine->DestroyImmediate(camera->gameObject());
        rig = nullptr;
    }

    // The index follows the authored order: 0 standard, 1 follow, 2 group, 3 story follow, 4 story
    // group, 5 scroll.
    VirtualCamera* Cam(int index) const { return rig->vCamList[index].get(); }
    Transform* Target(const std::string& name, Vec3 at) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(at);
        return o->transform();
    }

    FakeHouseArea area;
    Camera* camera = nullptr;
    TouchControls* touches = nullptr;
    CameraController* rig = nullptr;
    ActiveAreaConfinerController* activeArea = nullptr;
};

TEST_F(CameraControllerTest, AuthoredRigHasSixConfinedCamerasAndStandardIsLive) {
    Build();
    ASSERT_EQ(rig->vCamList.size(), 6u);
    const char* names[] = {"CM Standard", "CM Follow", "CM Group", "CM Story Follow", "CM Story Group", "CM Scroll"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(Cam(i)->gameObject()->name(), names[i]);
        EXPECT_NE(Cam(i)->framingBody(), nullptr);
        auto* confiner = Cam(i)->gameObject()->GetComponent<CameraConfiner2D>();
        ASSERT_NE(confiner, nullptr);
        EXPECT_NE(confiner->boundingShape(), nullptr);
        // Just the standard camera starts switched on; the others wait for a swap.
        EXPECT_EQ(Cam(i)->gameObject()->activeSelf(), i == 0);
    }
    EXPECT_NE(Cam(1)->gameObject()->GetComponent<CameraHysteresis>(), nullptr);
    EXPECT_EQ(rig->GetActiveCam(), Cam(0));
    EXPECT_TRUE(rig->brain()->IsLive(Cam(0)));
    EXPECT_EQ(rig->brain()->updateMethod, BrainUpdateMethod::ManualUpdate);
    EXPECT_FLOAT_EQ(rig->currentZoom(), kZoomOut);
    EXPECT_FLOAT_EQ(rig->zoomTarget(), kZoomOut);
    EXPECT_FLOAT_EQ(rig->originalCameraParams().orthoSize, kAuthoredSize);
}

// The first frame fits whatever the screen, so a screen that is narrow from the start is fitted
// and padded too; wider screens keep the authored sizes.
TEST_F(CameraControllerTest, RigNeedsAMainCamera) {
    // Build() of the fixture is not called, so no object is tagged MainCamera, and the builder
    // answers with an empty result and a log line.
    EXPECT_FALSE(HouseCameraRig::Build());
    EXPECT_TRUE(log.HasContaining("no main camera"));
}

// Malformed rig data is refused with an error and leaves no half-built rig behind.
TEST_F(CameraControllerTest, MalformedRigDataIsRefused) {
    // With a valid main camera in place, a refusal can only come from the spoiled data.
    GameObject* main = GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    main->AddComponent<Camera>();
    auto file = SceneLayout::Load(HouseCameraRig::LAYOUT_NAME);
    ASSERT_TRUE(file);
    struct Case {
        // Serves both as the trace label and as the word the error must contain, so it has to name
        // the spoiled part.
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
    } cases[] = {
        {"scroll", [](nlohmann::json& j) { j["cameras"].erase("scroll"); }},
        {"confiner", [](nlohmann::json& j) { j["cameras"]["group"]["confiner"] = "kitchen"; }},
        {"active", [](nlohmann::json& j) { j["confiners"]["active"]["max"] = {-20, 7}; }},
        {"controller", [](nlohmann::json& j) { j["controller"]["maxZoomIn"] = 9; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Otherwise a message from an earlier case could satisfy the check for this one.
        log.Clear();
        // A fresh copy for each case, so that the faults do not add up.
        nlohmann::json doc = file->root();
        c.spoil(doc);
        EXPECT_FALSE(HouseCameraRig::Build(SceneLayout(doc, "spoiled")));
        EXPECT_TRUE(log.HasContaining(c.what)) << log.Dump();
        EXPECT_EQ(GameObject::Find("CM Standard"), nullptr);
        EXPECT_EQ(GameObject::Find("Camera Rig"), nullptr);
        EXPECT_EQ(CameraController::Instance.get(), nullptr);
    }
}

// The ratio is the screen's aspect over 16:9. For 4:3 it is 1.333 / 1.778 = 0.75, so the size
// grows to 5.4 / 0.75 = 7.2 and the view keeps its authored width. Above 1 nothing is fitted and
// no padding is added, while exactly 1 still pads.
TEST_F(CameraControllerTest, FirstFrameFitsToTheScreen) {
    struct Case {
        int width, height;
        float size, zoomOut, zoomIn;
        int padding;
    } cases[] = {
        {1920, 1080, kAuthoredSize, kZoomOut, kZoomIn, 1},                 // the target: ratio 1
        {1440, 1080, kAuthoredSize / 0.75f, kZoomOut / 0.75f, kZoomIn / 0.75f, 1},  // 4:3
        {2592, 1080, kAuthoredSize, kZoomOut, kZoomIn, 0},                 // ratio 1.35: nothing to fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetResolution(c.width, c.height);
        // Zeroes the counters in place; the controller's pointer to the area stays valid.
        area = {};
        Build();
        // The cameras that are switched off are fitted too, so a later swap does not change the
        // size.
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(Cam(i)->lens.orthographicSize, c.size, 1e-4f);
        EXPECT_NEAR(rig->maxZoomOut, c.zoomOut, 1e-4f);
        EXPECT_NEAR(rig->maxZoomIn, c.zoomIn, 1e-4f);
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4f);
        EXPECT_EQ(area.padding, c.padding);
        // The next Build() needs a scene without this controller, since a second one removes
        // itself.
        DestroyRig();
    }
}

TEST_F(CameraControllerTest, WindowResizeRefitsAndTellsTheHouse) {
    Build();
    int aspectChanges = 0;
    CameraController::OnAspectRatioChange.Add([&] { ++aspectChanges; });
    // The first frame may already have asked for a recalculation, so only the difference counts.
    int recalculated = area.recalculations;

    // An aspect of 1.781 against 1.778 is a change of about 0.2 percent.
    Screen::SetResolution(1920, 1078);  // below the tolerance: nothing
    StepFrames(1);
    EXPECT_EQ(aspectChanges, 0);

    Screen::SetResolution(1440, 1080);  // 4:3
    StepFrames(1);
    EXPECT_EQ(aspectChanges, 1);
    EXPECT_NEAR(Cam(0)->lens.orthographicSize, kAuthoredSize / 0.75f, 1e-4f);
    EXPECT_NEAR(Cam(3)->lens.orthographicSize, kAuthoredSize / 0.75f, 1e-4f);
    EXPECT_NEAR(rig->maxZoomOut, kZoomOut / 0.75f, 1e-4f);
    // The running zoom is scaled with its limits, so a view that was fully out stays fully out, at
    // 7.2.
    EXPECT_NEAR(rig->currentZoom(), kZoomOut / 0.75f, 1e-4f);
    EXPECT_NEAR(camera->orthographicSize, kAuthoredSize / 0.75f, 1e-3f);  // the brain's output
    EXPECT_EQ(area.padding, 1);  // only on the first fit
    // Once in the fit and once after the brain update.
    EXPECT_EQ(area.recalculations, recalculated + 2);

    Screen::SetResolution(2592, 1080);  // wider than the target
    StepFrames(1);
    EXPECT_EQ(aspectChanges, 2);
    // Worked out from the authored size and not from the 7.2 of the last fit. Nor does the ratio
    // of 1.35 shrink it, which would give 5.4 / 1.35 = 4.
    EXPECT_NEAR(Cam(0)->lens.orthographicSize, kAuthoredSize, 1e-4f);
    EXPECT_NEAR(rig->maxZoomOut, kZoomOut, 1e-4f);
    EXPECT_NEAR(rig->maxZoomIn, kZoomIn, 1e-4f);
}

TEST_F(CameraControllerTest, ZoomFollowsTheCurveAndCarriesOverOnASwap) {
    Build();
    int done = 0;
    rig->Zoom(0.5f, 2.0f, [&] { ++done; });
    float mid = (kZoomIn + kZoomOut) / 2;
    EXPECT_FLOAT_EQ(rig->zoomTarget(), mid);
    // Half of the two seconds. The size is checked only to lie between start and target, because
    // the path between them follows a curve.
    StepSeconds(1.0);
    float halfway = Cam(0)->lens.orthographicSize;
    EXPECT_LT(halfway, kZoomOut);
    EXPECT_GT(halfway, mid);
    EXPECT_EQ(done, 0);

    // Swapping mid-zoom: the follow camera reaches the target 0.5 s later, and the caller hears once.
    rig->SwapToFollowCam(Target("pet", {2, 0, 0}), true);
    EXPECT_EQ(rig->GetActiveCam(), Cam(1));
    StepSeconds(0.55);
    EXPECT_FLOAT_EQ(Cam(1)->lens.orthographicSize, mid);
    // Both limits of the framing are pinned to the zoomed size, so the framing cannot pull the
    // lens away from it.
    EXPECT_FLOAT_EQ(Cam(1)->framingBody()->minimumOrthoSize, mid);
    EXPECT_FLOAT_EQ(Cam(1)->framingBody()->maximumOrthoSize, mid);
    EXPECT_EQ(done, 1);
    // Steps well past the end of the original two seconds, where a leftover of the first zoom
    // would call back again.
    StepSeconds(2.0);
    EXPECT_EQ(done, 1);

    // A zoom replaced before it ends still calls back, once.
    int first = 0, second = 0;
    rig->Zoom(0, 1, [&] { ++first; });
    rig->Zoom(1, 1, [&] { ++second; });
    // Called from within the second Zoom(), before a frame has passed.
    EXPECT_EQ(first, 1);
    StepSeconds(1.1);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(rig->currentZoom(), kZoomOut);
}

TEST_F(CameraControllerTest, FollowGroupAndStandardSwitching) {
    Build();
    // A wider reachable house, handed to the cameras' confiners.
    activeArea->RebuildConfiner(Bounds({0, 0.8f, 0}, {60, 12.4f, 0}));
    // The shape has changed under the confiners, so whatever they worked out from the old one must
    // be dropped before the next frame.
    rig->InvalidateConfinerCaches();
    Transform* pet = Target("pet", {6, 0, 0});
    rig->SwapToFollowCam(pet, true);
    StepFrames(1);
    EXPECT_TRUE(rig->brain()->IsLive(Cam(1)));
    EXPECT_FALSE(Cam(0)->gameObject()->activeSelf());
    EXPECT_EQ(Cam(1)->follow(), pet);
    // The pet is kept inside the follow camera's dead zone.
    float halfWidth = kAuthoredSize * 16.0f / 9.0f;
    // The dead zone is a share of the whole view's width and reaches half of that to each side,
    // which makes its share times the half width of 9.6.
    EXPECT_LE(std::fabs(camera->transform()->position().x - 6), Cam(1)->framingBody()->deadZoneWidth * halfWidth + 1e-3f);

    Transform* other = Target("other", {-3, 0, 0});
    rig->SwapToGroupCam({pet, other}, true);
    StepFrames(1);
    EXPECT_TRUE(rig->brain()->IsLive(Cam(2)));
    EXPECT_FALSE(Cam(1)->gameObject()->activeSelf());
    EXPECT_EQ(rig->GetTargetGroupMembers(), (std::vector<Transform*>{pet, other}));

    // A drag that starts and ends within one frame: only the newest camera stays on.
    rig->SwapToFollowCam(pet, true);
    // No frame runs between the two swaps, so the follow camera must be switched off by the second
    // swap itself and not by a later update.
    rig->SwapToStandardCam(true);
    StepFrames(1);
    EXPECT_TRUE(rig->brain()->IsLive(Cam(0)));
    for (int i = 1; i < 6; ++i) EXPECT_FALSE(Cam(i)->gameObject()->activeSelf()) << i;

    rig->ClearTargetGroup();
    EXPECT_TRUE(rig->GetTargetGroupMembers().empty());
}

TEST_F(CameraControllerTest, StandardCameraReturnsFullyOutAfterAStoryZoom) {
    Build();
    // Read before the first story zoom, because the zoom holds the width at 0 while it runs.
    float authoredWidth = Cam(3)->framingBody()->deadZoneWidth;
    int done = 0;
    rig->ZoomStorytime(0, 1, {3, 1, 0}, [&] { ++done; });
    ASSERT_NE(rig->anchorTransform(), nullptr);
    EXPECT_EQ(rig->anchorTransform()->gameObject()->name(), "ST Zoom Anchor");
    EXPECT_EQ(rig->GetActiveCam(), Cam(3));
    EXPECT_EQ(Cam(3)->follow(), rig->anchorTransform());
    EXPECT_EQ(Cam(3)->framingBody()->deadZoneWidth, 0);

    // A second story zoom before the first ends: the first calls back and the authored dead zone
    // survives both.
    int secondDone = 0;
    // Starts while the width is 0. If it took that 0 for the authored width, the dead zone would
    // stay closed afterwards.
    rig->ZoomStorytime(0.2f, 1, {4, 1, 0}, [&] { ++secondDone; });
    EXPECT_EQ(done, 1);
    StepSeconds(1.1);
    EXPECT_EQ(secondDone, 1);
    EXPECT_FLOAT_EQ(Cam(3)->framingBody()->deadZoneWidth, authoredWidth);
    // 3 + 0.2 * 2.4 = 3.48.
    EXPECT_NEAR(rig->currentZoom(), kZoomIn + 0.2f * (kZoomOut - kZoomIn), 1e-4f);

    rig->Offset({1, 0, 0}, 0.5f);
    StepSeconds(0.6);
    EXPECT_EQ(rig->currentOffset(), (Vec3{1, 0, 0}));
    rig->SwapToStandardCam(true);
    StepSeconds(0.5);
    // The return takes time: after 0.5 s the view is still closer than fully out, and after 1.1 s
    // it has arrived, with the offset cleared as well.
    EXPECT_LT(rig->currentZoom(), kZoomOut);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(rig->currentZoom(), kZoomOut);
    EXPECT_FLOAT_EQ(Cam(0)->lens.orthographicSize, kZoomOut);
    EXPECT_EQ(rig->currentOffset(), Vec3{});
    EXPECT_EQ(Cam(0)->framingBody()->trackedObjectOffset, Vec3{});
}

TEST_F(CameraControllerTest, ScrollToMovesTheViewWithTouchesOff) {
    Build(true);
    int ended = 0;
    rig->ScrollTo(Vec3{2, 3, 0}, [&] { ++ended; }, 1.5f);
    // Off as soon as the call returns, with no frame stepped yet.
    EXPECT_FALSE(touches->touchesEnabled());
    EXPECT_EQ(rig->GetActiveCam(), Cam(5));
    StepSeconds(0.75);
    float midway = camera->transform()->position().x;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 2);
    StepSeconds(0.85);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(touches->touchesEnabled());
    EXPECT_EQ(rig->GetActiveCam(), Cam(0));
    EXPECT_NEAR(camera->transform()->position().x, 2, 1e-3f);
    // The standard camera takes over at the place where the scroll ended, so the view does not
    // jump back.
    EXPECT_NEAR(Cam(0)->transform()->position().x, 2, 1e-3f);

    // The view stays inside the active area's confiner (x up to 12).
    rig->ScrollTo(Vec3{20, 0, 0}, {}, 1.5f);
    StepSeconds(1.6);
    // The view's edge stops at 12, so its centre stops at 12 - 9.6 = 2.4, far short of the 20
    // asked for.
    EXPECT_NEAR(camera->transform()->position().x, 12 - kAuthoredSize * 16.0f / 9.0f, 1e-3f);

    // A scroll replaced by another ends its caller's wait at once.
    int first = 0, second = 0;
    rig->ScrollTo(Vec3{-5, 0, 0}, [&] { ++first; }, 1.5f);
    rig->ScrollTo(Vec3{1, 0, 0}, [&] { ++second; }, 1.5f);
    EXPECT_EQ(first, 1);
    StepSeconds(1.6);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 1);
    EXPECT_NEAR(camera->transform()->position().x, 1, 1e-3f);

    // The scene going away mid-scroll gives the touches back.
    rig->ScrollTo(Vec3{5, 0, 0}, {}, 1.5f);
    EXPECT_FALSE(touches->touchesEnabled());
    // The touches sit on an object of their own and outlive the rig, so they would stay off if the
    // controller did not turn them on as it goes.
    engine->DestroyImmediate(rig->gameObject());
    EXPECT_TRUE(touches->touchesEnabled());
}

TEST_F(CameraControllerTest, ShakeRunsTheNoiseAndStops) {
    Build();
    int done = 0;
    rig->Shake(0.5f, 2, 1, nullptr, [&] { ++done; });
    EXPECT_TRUE(log.Has("Shake will move outside the confiner!"));
    StepFrames(2);
    EXPECT_FLOAT_EQ(Cam(0)->noise()->frequencyGain, 2);
    EXPECT_GT(Cam(0)->noise()->amplitudeGain, 0.4f);
    StepSeconds(1.1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Cam(0)->noise()->amplitudeGain, 0);
    EXPECT_EQ(Cam(0)->noise()->frequencyGain, 0);

    // Without a noise stage the shake completes at once.
    Cam(0)->RemoveNoise();
    rig->Shake(0.5f, 2, 1, nullptr, [&] { ++done; });
    EXPECT_EQ(done, 2);
}

TEST_F(CameraControllerTest, LockFollowCameraOpensTheDeadZone) {
    Build();
    // In the authored area the view's centre could go no further than 2.4. The wider one makes
    // sure that a camera standing still is held by the dead zone and not by the confiner.
    activeArea->RebuildConfiner(Bounds({0, 0.8f, 0}, {60, 12.4f, 0}));
    rig->InvalidateConfinerCaches();
    Transform* pet = Target("pet", {0, 0, 0});
    rig->SwapToFollowCam(pet, true);
    StepFrames(1);
    auto* hysteresis = Cam(1)->gameObject()->GetComponent<CameraHysteresis>();
    rig->LockFollowCamera();
    EXPECT_FALSE(hysteresis->deadZoneActive);
    // A width of 1 is the whole view: the pet can go anywhere in it without moving the camera.
    EXPECT_EQ(Cam(1)->framingBody()->deadZoneWidth, 1);
    EXPECT_EQ(rig->GetVCamBounds(), (Vec2{1, 0.5f}));

    // Held still while the pet moves within the view, to beyond the authored dead zone near the
    // edge; following again once the dead zone is back.
    float x = camera->transform()->position().x;
    // Just inside the view's half width of 9.6.
    pet->SetPosition({9.4f, 0, 0});
    StepFrames(2);
    EXPECT_FLOAT_EQ(camera->transform()->position().x, x);
    hysteresis->ActivateDeadZone();
    StepFrames(1);
    EXPECT_GT(camera->transform()->position().x, x + 0.1f);

    rig->SetVCamBounds({0.4f, 0.6f});
    EXPECT_EQ(rig->GetVCamBounds(), (Vec2{0.4f, 0.6f}));
}

TEST_F(CameraControllerTest, WithoutCamerasTheRigLogsAndAnswersDefaults) {
    // A controller without the authored rig has no cameras, so each call must fall back to an
    // answer of its own. ScrollTo still calls back at once, so its caller is not left waiting.
    GameObject* o = GameObject::Create("Bare Rig");
    auto* bare = o->AddComponent<CameraController>();
    StepFrames(1);
    EXPECT_EQ(bare->GetActiveCam(), nullptr);
    bare->InstantMoveCamera({1, 2, 3});
    EXPECT_TRUE(log.Has("WHY NO CAMERA?"));
    EXPECT_EQ(bare->GetVCamBounds(), (Vec2{1, 1}));
    int ended = 0;
    bare->ScrollTo(Vec3{1, 0, 0}, [&] { ++ended; }, 1);
    EXPECT_EQ(ended, 1);
    // A second controller removes itself.
    GameObject* secondObject = GameObject::Create("Second Rig");
    secondObject->AddComponent<CameraController>();
    StepFrames(1);
    EXPECT_EQ(CameraController::Instance.get(), bare);
    // The component is gone but its object stays, which is why secondObject can still be asked.
    EXPECT_EQ(secondObject->GetComponent<CameraController>(), nullptr);
}

TEST_F(CameraControllerTest, ComingBackToTheHouseRestoresTheSavedView) {
    // The game manager's settings are written in the background; inline, no write outlives the test.
    platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
    auto* games = GameObject::Create("Game")->AddComponent<GameManager>();
    // Set before Build(), since the rig takes the position up while it starts.
    games->savedCameraPosition = {2, 0.8f, -10};
    Build();
    EXPECT_EQ(Cam(0)->transform()->position(), (Vec3{2, 0.8f, -10}));
    EXPECT_EQ(camera->transform()->position(), (Vec3{2, 0.8f, -10}));
    EXPECT_EQ(rig->lastCameraPos(), (Vec3{2, 0.8f, -10}));

    // The position is handed out once: a later visit keeps the authored one.
    DestroyRig();
    // The same game manager is still there, so the authored x of 0 shows that the saved position
    // was used up by the first visit.
    Build();
    EXPECT_EQ(Cam(0)->transform()->position().x, 0);
    // The default mode holds for the whole process, so it is put back for the tests that follow.
    platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Threaded);
}

TEST_F(CameraControllerTest, ScreenEdgePositions) {
    Build();
    float halfWidth = kAuthoredSize * 16.0f / 9.0f;
    Vec3 main = camera->transform()->position();
    Vec3 left = CameraController::GetPosOnLeft(), right = CameraController::GetPosOnRight();
    // Two units beyond the edge of the view: 9.6 + 2 = 11.6 to each side of the camera.
    EXPECT_NEAR(left.x, main.x - halfWidth - 2, 1e-3f);
    EXPECT_NEAR(right.x, main.x + halfWidth + 2, 1e-3f);
    EXPECT_EQ(left.y, main.y);
    EXPECT_EQ(left.z, 0);
    EXPECT_FLOAT_EQ(right.z, -0.1f);
    EXPECT_EQ(CameraController::GetGroundPosInScreen({0.5f, 0.5f}), Vec3{});  // nothing on "Background"

    EXPECT_NEAR(CameraController::Extents(camera).x, halfWidth, 1e-4f);
    // Half the view's size means nothing without an orthographic camera, so the answer is zero and
    // an error is logged.
    camera->orthographic = false;
    EXPECT_EQ(CameraController::Extents(camera), Vec2{});
    EXPECT_TRUE(log.Has("Camera is not orthographic!"));
}

TEST_F(CameraControllerTest, GroundPositionUnderAViewportPoint) {
    Build();
    GameObject* floor = GameObject::Create("Floor");
    floor->SetLayer(Layers::NameToLayer("Background"));
    floor->transform()->SetPosition({0, 0, 4});
    // Centred at z = 4 and 0.1 thick, so the face towards the camera lies at 3.95.
    floor->AddComponent<BoxCollider>()->SetSize({100, 100, 0.1f});
    StepFrames(1);
    Vec3 ground = CameraController::GetGroundPosInScreen({0.75f, 0.5f});
    // The viewport runs from 0 to 1, so 0.75 is a quarter of the width right of the centre: 19.2 /
    // 4 = 4.8.
    float quarterWidth = kAuthoredSize * 16.0f / 9.0f / 2;
    EXPECT_NEAR(ground.x, camera->transform()->position().x + quarterWidth, 1e-3f);
    EXPECT_NEAR(ground.z, 3.95f, 1e-3f);
    // The height is that of the sloping floor at the depth that was hit, not that of the hit
    // itself: 3.95 * tan 20° is about 1.44.
    EXPECT_NEAR(ground.y, HouseController::GetFloorYFromZStatic(3.95f), 1e-4f);
}

}  // namespace
