/*
 * Runs the story's camera units against a real house camera rig and checks both what the rig does
 * and when the flow goes on. A test starts one-unit graphs through the runner, then reads the
 * rig's active virtual camera, anchor or offset, while a "done" mark tells that the unit has
 * completed. Frames are stepped where the rig has to update or time has to pass.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "house/camera/CameraController.h"
#include "house/camera/HouseCameraRig.h"
#include "tests/story/units/StoryGraphRunner.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using storytest::Marks;

namespace {

/// The house's authored camera rig over a 16:9 main camera.
class StoryCameraUnitsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        Screen::SetResolution(1920, 1080);
        GameObject* main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->transform()->SetPosition({0, 0, -10});
        main->AddComponent<Camera>()->orthographicSize = 5.4f;
        auto parts = HouseCameraRig::Build();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a test does not run
        // with a null rig.
        ASSERT_TRUE(parts) << log.Dump();
        rig = parts->controller;
        StepFrames(1);
    }
    void TearDown() override { Screen::Reset(); }
    VirtualCamera* Cam(int index) const { return rig->vCamList[index].get(); }

    storytest::StoryGraphRunner runner;
    CameraController* rig = nullptr;
};

}  // namespace

TEST_F(StoryCameraUnitsTest, AnAnchoredZoomCentresOnPositionPlusOffsetAndWaitsForTheZoom) {
    runner.Run("CameraAnchoredZoomUnit",
               {{"Zoom Amount", 0}, {"Anchor Position", {3, 0, 0}}, {"Anchor Offset", {0, 1, 0}}});
    ASSERT_NE(rig->anchorTransform(), nullptr);
    // Position (3, 0, 0) plus offset (0, 1, 0) gives (3, 1, 0).
    EXPECT_EQ(rig->anchorTransform()->position(), (Vec3{3, 1, 0}));
    EXPECT_EQ(rig->GetActiveCam(), Cam(CameraController::ST_FOLLOW));
    EXPECT_TRUE(Marks().empty());
    StepSeconds(1.1);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
}

TEST_F(StoryCameraUnitsTest, ZeroDurationsApplyAtOnceAndGoOn) {
    // No frame is stepped in this test, so all three completions must happen inside Run itself.
    // The marks add up because the runner clears them on construction, not on each run.
    runner.Run("CameraOffsetStoryTimeUnit", {{"Offset Amount", {1, 0, 0}}});
    EXPECT_EQ(rig->currentOffset(), (Vec3{1, 0, 0}));
    runner.Run("ZoomCameraStoryTimeUnit", {{"Zoom Amount", 0.5}, {"Duration", 0}});
    runner.Run("CameraShakeStoryTimeUnit");
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done", "done", "done"}));
}

TEST_F(StoryCameraUnitsTest, FollowingNothingBringsTheStandardCameraBack) {
    GameObject* kid = GameObject::Create("Kid");
    runner.Run("CameraFollowStoryTimeUnit", {}, {{"Target", "GameObject", FlowValue(kid)}});
    StepFrames(1);
    EXPECT_EQ(rig->GetActiveCam(), Cam(CameraController::ST_FOLLOW));
    runner.Run("CameraFollowStoryTimeUnit");
    StepFrames(1);
    EXPECT_EQ(rig->GetActiveCam(), Cam(CameraController::STANDARD));
    // An empty group still selects the group camera, unlike a missing single target, which falls
    // back to the standard one.
    runner.Run("CameraFollowGroupStoryTimeUnit", {{"Target Group", nlohmann::json::array()}});
    StepFrames(1);
    EXPECT_EQ(rig->GetActiveCam(), Cam(CameraController::ST_GROUP));
    EXPECT_TRUE(rig->GetTargetGroupMembers().empty());
    runner.Run("GiveBackCameraControlStoryTimeUnit");
    StepFrames(1);
    EXPECT_EQ(rig->GetActiveCam(), Cam(CameraController::STANDARD));
}

TEST_F(StoryCameraUnitsTest, WithoutACameraWaitingUnitsGoOnAtOnce) {
    // Takes effect without a frame step; rig dangles from here on and must not be read.
    DestroyImmediate(rig->gameObject());
    runner.Run("ZoomCameraStoryTimeUnit");
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
}
