/*
 * Plays a two-finger drag of a kid and an adult and follows its effects on the touch hub, the
 * camera subscription, the house's drag flags and the active virtual camera. SetUp makes a tagged
 * main camera before the rig is built and installs the scripted input before any touch is read.
 * Each test step then advances a fixed number of frames, so the checks depend on the frame at
 * which each scripted finger presses, moves or lets go.
 */
#include <gtest/gtest.h>

#include <memory>

#include "creatures/Adult.h"
#include "creatures/Kid.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "foundation/touch/TouchControls.h"
#include "house/DraggableCameraSubscriptionHandler.h"
#include "house/HouseTouchController.h"
#include "house/camera/CameraController.h"
#include "house/camera/HouseCameraRig.h"
#include "tests/support/GrownFixture.h"

using namespace engine;

namespace {

// Real kids and adults under the house's touch model, camera rig and camera-update hand-off.
class GrownCreatureDragTest : public GrownFixture {
protected:
    void SetUp() override {
        Screen::SetResolution(1920, 1080);
        GameObject* main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->transform()->SetPosition({0, 0.8f, -10});
        // With a half-height of 5.4 on a 1080-pixel screen, 100 pixels span one world unit, so the
        // 30-pixel nudge below is 0.3 units.
        main->AddComponent<Camera>()->orthographicSize = 5.4f;
        script = std::make_shared<ScriptedInputProvider>();
        Input::SetProvider(script);
        auto parts = HouseCameraRig::Build();
        ASSERT_TRUE(parts) << log.Dump();
        rig = parts->controller;
        rig->DisableConfiners();
        handler = GameObject::Create("Handler")->AddComponent<DraggableCameraSubscriptionHandler>();
        touches = GameObject::Create("TouchControls")->AddComponent<TouchControls>();
        touches->SetInterface(std::make_shared<HouseTouchController>());
        StepFrames(1);
    }
    void TearDown() override {
        // The area, the input provider and the screen size are all static state that would
        // otherwise carry over into the next test.
        CameraController::houseArea = nullptr;
        Input::SetProvider(nullptr);
        Screen::Reset();
    }
    static Vec2 ScreenOf(Vec3 world) {
        Vec3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    std::shared_ptr<ScriptedInputProvider> script;
    CameraController* rig = nullptr;
    DraggableCameraSubscriptionHandler* handler = nullptr;
    TouchControls* touches = nullptr;
};

TEST_F(GrownCreatureDragTest, DraggedKidsAndAdultsFollowTheFingerAndSetTheHouseFlags) {
    Kid* kid = Make<Kid>("cat", {-2, 0, -1});
    Adult* adult = Make<Adult>("fox", {2, 0, -1});
    StepFrames(1);
    // One frame each for press, hold and nudge, ten for the long move, four held and one for
    // release make 18 frames. The second finger is done after 6.
    script->Finger(0).Press(ScreenOf({-2, 0, -1})).Hold().MoveBy({30, 0}).MoveBy({200, 0}, 10).Hold(4).Release();
    script->Finger(1).Press(ScreenOf({2, 0, -1})).Hold().MoveBy({30, 0}).Hold(2).Release();
    StepFrames(3);
    EXPECT_TRUE(touches->IsDraggingObject(kid));
    EXPECT_TRUE(touches->IsDraggingObject(adult));
    EXPECT_TRUE(handler->IsSubscribed(kid));
    // The expected camera follows the number of creatures held: GROUP for two, FOLLOW for one and
    // STANDARD for none.
    EXPECT_EQ(rig->GetActiveCam(), rig->vCamList[CameraController::GROUP].get());

    StepFrames(3);  // the adult is dropped; the kid is still held
    EXPECT_TRUE(house->isFluffinBeingDragged);
    EXPECT_TRUE(house->isKidBeingDragged);
    EXPECT_FALSE(house->isAdultBeingDragged);
    EXPECT_TRUE(house->isAnimalBeingDragged);
    EXPECT_EQ(rig->GetActiveCam(), rig->vCamList[CameraController::FOLLOW].get());

    // The kid travels with the finger, moved after each camera update.
    const float before = kid->transform()->position().x;
    StepFrames(9);
    EXPECT_GT(kid->transform()->position().x, before + 1.0f);

    // This brings the total to 23 frames, past the 18 of the first finger's script.
    StepFrames(8);
    EXPECT_FALSE(touches->IsDraggingObject(kid));
    EXPECT_FALSE(handler->IsSubscribed(kid));
    EXPECT_FALSE(house->isFluffinBeingDragged || house->isKidBeingDragged || house->isAdultBeingDragged ||
                 house->isAnimalBeingDragged || house->isBirdBeingDragged);
    EXPECT_EQ(rig->GetActiveCam(), rig->vCamList[CameraController::STANDARD].get());
}

}  // namespace
