#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "creatures/Adult.h"
#include "creatures/Kid.h"
#include "house/RoomData.h"
#include "creatures/CreatureRig.h"
#include "creatures/animation/SkeletonLibrary.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Collider2D.h"
#include "foundation/save/SavedData.h"
#include "foundation/touch/TouchControls.h"
#include "house/DraggableCameraSubscriptionHandler.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/HouseScene.h"
#include "house/HouseTouchController.h"
#include "house/RoomUnlockManagerData.h"
#include "house/camera/ActiveAreaConfinerController.h"
#include "house/camera/CameraController.h"
#include "house/camera/ConfinerController.h"
#include "items/bed/Bed.h"
#include "items/food/FoodItemManagerData.h"
#include "engine/render/SpriteRenderer.h"
#include "items/registry/HouseItemManagerData.h"
#include "items/registry/ItemManager.h"
#include "tests/support/HouseContent.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// The "House" scene from its content on a fresh install, on a 1280 x 720 screen.
class HouseSceneCameraTest : public testsupport::EngineTest {
protected:
    HouseSceneCameraTest() {
        SavedData::Init();
        Screen::SetResolution(1280, 720);
        script = std::make_shared<ScriptedInputProvider>();
        Input::SetProvider(script);
    }
    ~HouseSceneCameraTest() override {
        Input::SetProvider(nullptr);
        CameraController::houseArea = nullptr;
        AnimalManager::Instance.reset();
        HouseManager::Instance.reset();
        Screen::Reset();
    }

    // Builds the scene the way a scene load does: inside one batch, so nothing wakes until the
    // whole scene exists.
    void Build() {
        engine->BeginBatch();
        BuildHouseScene();
        engine->EndBatch();
    }
    // The x-y box of the active area's polygon, which bounds every camera.
    Bounds ActivePolygon() const {
        return ConfinerController::PolygonBounds(house()->activeAreaConfinerController->confiner.get());
    }
    static HouseController* house() { return HouseController::Instance.get(); }
    static CameraController* rig() { return CameraController::Instance.get(); }
    static Camera* view() { return Camera::main(); }
    // The active area's box and its polygon agree in x and y.
    void ExpectPolygonFollowsTheArea() const {
        const Bounds area = house()->ActiveArea();
        const Bounds polygon = ActivePolygon();
        EXPECT_NEAR(polygon.min().x, area.min().x, 1e-3f);
        EXPECT_NEAR(polygon.max().x, area.max().x, 1e-3f);
        EXPECT_NEAR(polygon.min().y, area.min().y, 1e-3f);
        EXPECT_NEAR(polygon.max().y, area.max().y, 1e-3f);
    }

    std::shared_ptr<ScriptedInputProvider> script;
};

TEST_F(HouseSceneCameraTest, TheFirstFrameFramesTheNurseryWithTheRigAndTouchesInPlace) {
    Build();
    StepFrames(1);
    ASSERT_NE(house(), nullptr);
    ASSERT_NE(rig(), nullptr) << log.Dump();
    EXPECT_EQ(rig()->vCamList.size(), 6u);
    EXPECT_EQ(rig()->GetActiveCam(), rig()->vCamList[CameraController::STANDARD].get());
    ASSERT_TRUE(TouchControls::Instance);
    EXPECT_NE(dynamic_cast<HouseTouchController*>(TouchControls::Instance->activeTouchController.get()), nullptr);
    EXPECT_TRUE(DraggableCameraSubscriptionHandler::Instance);

    // The authored framing at once: no later frame changes it.
    const Vec3 first = view()->transform()->position();
    EXPECT_NEAR(view()->orthographicSize, 5.4f, 1e-4f);
    EXPECT_NEAR(first.y, 0.8f, 1e-4f);
    StepFrames(30);
    EXPECT_NEAR(view()->transform()->position().x, first.x, 1e-4f);
    EXPECT_NEAR(view()->transform()->position().y, first.y, 1e-4f);

    // The nursery bed (x -2.5) lies in the active area with a screen around it, the area is
    // padded to the view's height, and the cameras' polygon follows it.
    const Bounds area = house()->ActiveArea();
    const float halfWidth = 5.4f * 1280.0f / 720.0f;
    EXPECT_LE(area.min().x, -2.5f - halfWidth - 2 + 1e-3f);
    EXPECT_GE(area.max().x, -2.5f + halfWidth + 2 - 1e-3f);
    EXPECT_NEAR(area.size().y, 2 * 5.4f + 0.2f, 1e-3f);
    EXPECT_LE(area.min().y, first.y - 5.4f);
    EXPECT_GE(area.max().y, first.y + 5.4f);
    ExpectPolygonFollowsTheArea();
    // The whole house, for the finger's scroll limit, spans every room.
    EXPECT_NEAR(house()->houseTotalConfiner->bounds().min().x, -62, 1e-3f);
    EXPECT_NEAR(house()->houseTotalConfiner->bounds().max().x, 62, 1e-3f);
    EXPECT_NEAR(house()->totalAreaConfinerController->ConfinerBounds().min().x, -62, 1e-3f);
    EXPECT_NEAR(house()->totalAreaConfinerController->ConfinerBounds().max().x, 62, 1e-3f);
}

TEST_F(HouseSceneCameraTest, AResizedWindowRefitsTheViewAndTheArea) {
    Build();
    StepFrames(2);
    const float width = 2 * 5.4f * 1280.0f / 720.0f;

    Screen::SetResolution(960, 720);  // 4:3: the same world width, taller
    StepFrames(1);
    EXPECT_NEAR(view()->orthographicSize, 5.4f * (16.0f / 9.0f) / (4.0f / 3.0f), 1e-3f);
    EXPECT_NEAR(2 * view()->orthographicSize * view()->aspect(), width, 1e-3f);
    ExpectPolygonFollowsTheArea();

    Screen::SetResolution(1440, 720);  // 2:1: the authored size, wider
    StepFrames(1);
    EXPECT_NEAR(view()->orthographicSize, 5.4f, 1e-3f);
    const Bounds area = house()->ActiveArea();
    EXPECT_LE(area.min().x, -2.5f - 10.8f - 2 + 1e-3f);
    EXPECT_GE(area.max().x, -2.5f + 10.8f + 2 - 1e-3f);
    ExpectPolygonFollowsTheArea();
}

TEST_F(HouseSceneCameraTest, DraggingTheWallScrollsAsFarAsTheActiveArea) {
    // A later visit: the first play's hatching window would hold the touches.
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    Build();
    StepFrames(2);
    const Bounds area = house()->ActiveArea();
    const float halfWidth = 5.4f * 1280.0f / 720.0f;
    // High on the wall, clear of the bed, the machine and the window.
    script->Finger(0).Press({100, 560}).Hold().MoveBy({1000, 0}, 20).Hold(2).Release();
    StepFrames(6);
    ASSERT_EQ(TouchControls::Instance->activeTouches().size(), 1u);
    EXPECT_EQ(TouchControls::Instance->activeTouches().front().second->type, TOUCH_TYPE::CAMERA_SCROLL);
    StepFrames(30);
    EXPECT_NEAR(view()->transform()->position().x, area.min().x + halfWidth, 1e-3f);
    script->Finger(0).Press({1100, 560}).Hold().MoveBy({-1000, 0}, 20).Hold(2).Release();
    StepFrames(30);
    EXPECT_NEAR(view()->transform()->position().x, area.max().x - halfWidth, 1e-3f);
}

// A hint's scripted scroll in the house: the touches are off meanwhile, the view stops at the
// reachable edge, and the standard camera takes over where the scroll ended.
TEST_F(HouseSceneCameraTest, AScriptedScrollStopsAtTheReachableEdge) {
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    Build();
    StepFrames(2);
    const float left = house()->ActiveArea().min().x + 5.4f * 1280.0f / 720.0f;
    int ended = 0;
    rig()->ScrollTo(Vec3{-40, 0, 0}, [&] { ++ended; }, 1.5f);
    StepFrames(30);
    EXPECT_FALSE(TouchControls::Instance->touchesEnabled());
    EXPECT_EQ(ended, 0);
    StepSeconds(1.2);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
    EXPECT_EQ(rig()->GetActiveCam(), rig()->vCamList[CameraController::STANDARD].get());
    EXPECT_NEAR(view()->transform()->position().x, left, 1e-3f);
    StepFrames(10);
    EXPECT_NEAR(view()->transform()->position().x, left, 1e-3f);
}

// A boxed item beyond the reachable area's left edge: that edge shows its shadow and the veil
// beyond it; the other edge shows nothing.
TEST_F(HouseSceneCameraTest, TheEdgeTowardsABoxedItemShowsItsShadowAndVeil) {
    Build();
    StepFrames(2);
    ActiveAreaConfinerController* area = house()->activeAreaConfinerController.get();
    ASSERT_TRUE(area->leftBorderShadow && area->leftInactiveMask && area->rightBorderShadow && area->rightInactiveMask);
    for (SpriteRenderer* r : {area->leftBorderShadow.get(), area->leftInactiveMask.get(), area->rightBorderShadow.get(),
                              area->rightInactiveMask.get()})
        EXPECT_FALSE(r->enabled()) << r->gameObject()->name();

    ItemManager::Instance->leftmostItemX = ItemManager::Instance->rightmostItemX = -30;
    house()->RecalculateActiveArea();
    StepFrames(1);
    EXPECT_TRUE(area->leftBorderShadow->enabled());
    EXPECT_TRUE(area->leftInactiveMask->enabled());
    EXPECT_FALSE(area->rightBorderShadow->enabled());
    const Bounds edge = house()->ActiveArea();
    EXPECT_NEAR(area->leftBorderShadow->transform()->position().x, edge.min().x, 1e-3f);
    // The veil covers from the edge outwards, as tall as the area.
    EXPECT_NEAR(area->leftInactiveMask->bounds().max().x, edge.min().x, 1e-2f);
    EXPECT_NEAR(area->leftInactiveMask->bounds().size().y, edge.size().y, 1e-2f);
}

}  // namespace

namespace {

// The house's floor is walkable: a grown creature spawned in the real scene reaches a point
// across the nursery instead of having every walk refused.
TEST_F(HouseSceneCameraTest, AnAdultWalksAcrossTheNurseryFloor) {
    SavedData::SetInt("FirstTimePlaying", 0);
    Build();
    StepFrames(2);
    Adult* adult = house()->SpawnAdult("cat", {-6, -1 * HouseController::Y_POS_MULTIPLIER_VALUE, -1});
    ASSERT_NE(adult, nullptr) << log.Dump();
    StepFrames(2);
    int ends = 0;
    bool reached = false;
    const Vec3 target{6, -2 * HouseController::Y_POS_MULTIPLIER_VALUE, -2};
    adult->WalkTo(target, [&](bool success) {
        ++ends;
        reached = success;
    });
    for (int frame = 0; frame < 60 * 20 && ends == 0; ++frame) StepFrames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(reached) << log.Dump();
    EXPECT_NEAR(adult->transform()->position().x, target.x, 0.5f);
}

// The floor is also a solid on the same tilted plane: rays straight down and the camera's rays
// forward meet it at the floor's height for their depth, across the walkable depths.
TEST_F(HouseSceneCameraTest, RaysMeetTheFloorSolidOnTheTiltedFloor) {
    Build();
    StepFrames(1);
    const int background = Layers::GetMask({"Background"});
    for (const float z : {-7.0f, -3.0f, 0.0f, 0.9f}) {
        SCOPED_TRACE(z);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({5, 50, z}, {0, -1, 0}, hit, Mathf::Infinity, background));
        EXPECT_NEAR(hit.point.y, HouseController::GetFloorYFromZStatic(z), 1e-3f);
        EXPECT_TRUE(hit.collider->gameObject()->CompareTag("Floor")) << "falls land on it";
        const float y = HouseController::GetFloorYFromZStatic(z);
        ASSERT_TRUE(Physics::Raycast({-3, y, -10}, {0, 0, 1}, hit, Mathf::Infinity, background));
        EXPECT_NEAR(hit.point.z, z, 1e-3f);
    }
}

}  // namespace

namespace {

// A tired kid or adult picked up by its body and carried by a finger onto the bed's mattress, as
// a child does it, is flown into a place of the bed and sleeps there: the drop finds the bed
// under the creature's body, not under its bubble or hat.
class HouseSceneBedDropTest : public HouseSceneCameraTest,
                              public ::testing::WithParamInterface<AnimalManager::AnimalStage> {};

TEST_P(HouseSceneBedDropTest, ATiredGrownCreatureCarriedOntoTheBedSleepsThere) {
    {
        const AnimalManager::AnimalStage stage = GetParam();
        SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
        SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + "cat", static_cast<int>(stage));
        Build();
        StepFrames(2);
        Bed* bed = FindObjectOfType<Bed>();
        ASSERT_NE(bed, nullptr);
        const Vec3 start{-4, -1 * HouseController::Y_POS_MULTIPLIER_VALUE, -1};
        auto* grown = static_cast<GrownAnimal*>(house()->SpawnAnimal("cat", stage, start));
        ASSERT_NE(grown, nullptr) << log.Dump();
        StepFrames(2);
        grown->SetNeedValue(ANIMAL_NEEDS::ENERGY, 20);
        std::vector<GrownAnimal::ANIMAL_BODY_STATE> states;
        grown->BodyStateChangeEvent.Add([&](auto, GrownAnimal::ANIMAL_BODY_STATE now) { states.push_back(now); });

        // Picked up by the middle of the body, then carried to the middle of the mattress.
        auto screen = [](Vec3 world) {
            const Vec3 p = view()->WorldToScreenPoint(world);
            return Vec2{p.x, p.y};
        };
        const auto body = grown->BodyBounds();
        ASSERT_TRUE(body.has_value()) << log.Dump();
        script->Finger(0).Press(screen(body->center)).Hold(3);
        StepFrames(4);
        const Vec3 mattress = bed->transform()->position() + Vec3{0, 1.0f * bed->transform()->localScale().y, 0};
        const Vec2 from = screen(body->center);
        for (int frame = 1; frame <= 30; ++frame) {
            const Vec2 to = screen(mattress);
            script->Finger(0).MoveTo(from + (to - from) * (frame / 30.0f));
            StepFrames(1);
        }
        // The bed stands at the screen's edge: the view scrolls, and the finger stays over the bed.
        for (int frame = 0; frame < 40; ++frame) {
            script->Finger(0).MoveTo(screen(mattress));
            StepFrames(1);
        }
        script->Finger(0).Release();
        for (int frame = 0; frame < 60 * 5 && grown->bodyState() != GrownAnimal::ANIMAL_BODY_STATE::Sleeping; ++frame)
            StepFrames(1);
        EXPECT_EQ(grown->bodyState(), GrownAnimal::ANIMAL_BODY_STATE::Sleeping) << log.Dump();
        EXPECT_EQ(grown->interactingItem.get(), bed);
        const auto dragged = std::find(states.begin(), states.end(), GrownAnimal::ANIMAL_BODY_STATE::Dragging);
        ASSERT_NE(dragged, states.end()) << "the finger carried it";
        EXPECT_EQ(std::find(dragged, states.end(), GrownAnimal::ANIMAL_BODY_STATE::Falling), states.end())
            << "dropped into the bed, never let fall";
    }
}

INSTANTIATE_TEST_SUITE_P(KidAndAdult, HouseSceneBedDropTest,
                         ::testing::Values(AnimalManager::AnimalStage::Kid, AnimalManager::AnimalStage::Adult),
                         [](const auto& info) { return std::string(AnimalManager::StageName(info.param)); });

}  // namespace

namespace {

// A young save with a kid but no house record for it: the kid appears in an open room, where the
// house lets it walk, and not in a living room that is still locked.
TEST_F(HouseSceneCameraTest, AKidWithoutAHouseRecordAppearsInTheOpenNursery) {
    SavedData::SetInt("FirstTimePlaying", 0);
    SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + "cat", static_cast<int>(AnimalManager::AnimalStage::Kid));
    Build();
    StepFrames(2);
    GameObject* object = house()->GetAnimalObject("cat");
    ASSERT_NE(object, nullptr) << log.Dump();
    Kid* kid = object->GetComponent<Kid>();
    ASSERT_NE(kid, nullptr);
    const Vec3 at = kid->transform()->position();
    EXPECT_NEAR(at.x, HouseController::defaultAnimalSpawnPos.x, 1e-3f);
    RoomData* room = nullptr;
    for (RoomData* candidate : house()->rooms)
        if (candidate && candidate->ContainsX(at.x)) room = candidate;
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->isActive) << room->GetRoomKey();
    EXPECT_TRUE(house()->CheckHouseAreaAccessibility(kid, HouseController::defaultAnimalSpawnPos));
    // The living rooms left of the nursery are still shut to it.
    EXPECT_FALSE(house()->CheckHouseAreaAccessibility(kid, {-20, at.y, at.z}));
}

}  // namespace

namespace {

// A creature held near the left of the screen: the follow camera chases it to the reachable
// edge and stops there, view and camera alike, so bringing the creature back moves the view at once.
TEST_F(HouseSceneCameraTest, TheFollowCameraChasesADraggedCreatureOnlyAsFarAsTheReachableEdge) {
    SavedData::SetInt("FirstTimePlaying", 0);
    Build();
    StepFrames(2);
    Adult* adult = house()->SpawnAdult("cat", {0, -1 * HouseController::Y_POS_MULTIPLIER_VALUE, -1});
    ASSERT_NE(adult, nullptr) << log.Dump();
    StepFrames(2);
    const Bounds polygon = ActivePolygon();
    const float halfWidth = view()->orthographicSize * view()->aspect();
    const float lo = polygon.min().x + halfWidth, hi = polygon.max().x - halfWidth;
    VirtualCamera* follow = rig()->vCamList[CameraController::FOLLOW].get();
    const Vec3 grip = view()->WorldToScreenPoint(adult->transform()->position() + Vec3{0, 0.5f, 0});
    script->Finger(0).Press({grip.x, grip.y}).Hold().MoveBy({-40, 0}).MoveBy({-500, 0}, 20).Hold(150)
        .MoveBy({900, 0}, 20).Hold(20).Release();
    bool followed = false;
    for (int frame = 0; frame < 195; ++frame) {
        StepFrames(1);
        const float x = view()->transform()->position().x;
        ASSERT_GE(x, lo - 1e-3f) << "frame " << frame;
        ASSERT_LE(x, hi + 1e-3f) << "frame " << frame;
        if (rig()->GetActiveCam() != follow) continue;
        followed = true;
        EXPECT_GE(follow->transform()->position().x, lo - 1e-3f) << "frame " << frame;
    }
    EXPECT_TRUE(followed);
    EXPECT_EQ(adult->bodyState(), GrownAnimal::ANIMAL_BODY_STATE::Dragging);
    EXPECT_EQ(rig()->GetActiveCam(), follow);
    // Held at the edge for a while, then brought back across the screen: the view came along.
    EXPECT_GT(view()->transform()->position().x, lo + 2);
}

}  // namespace
