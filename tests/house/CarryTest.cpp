#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "creatures/Adult.h"
#include "creatures/Baby.h"
#include "creatures/Kid.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/IInputProvider.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonComponent.h"
#include "engine/skeleton/SkeletonModule.h"
#include "foundation/touch/TouchControls.h"
#include "house/HouseController.h"
#include "items/food/Food.h"
#include "items/machines/BabyFoodMachine.h"
#include "tests/support/PlayedHouseTest.h"

namespace {

using Stage = AnimalManager::AnimalStage;
using engine::Vec2;
using engine::Vec3;

/// The whole program from a fresh install, played by touches until the cat is at the stage a
/// test carries; fingers scripted through the touch hub.
class Carry : public testsupport::PlayedHouseTest {
protected:
    /// The cat hungry as a baby (the machine's bottles on its shelf), or grown into a kid or an
    /// adult; with `floorFood`, a bottle first dragged from the machine onto the floor.
    void Build(Stage stage, bool floorFood = false) {
        if (stage == Stage::Baby) PlayToHungryBaby();
        else if (stage == Stage::Kid) PlayToKid();
        else PlayToAdult();
        if (HasFatalFailure()) return;
        StepFrames(60);
        house = HouseController::Instance.get();
        ASSERT_NE(house, nullptr);
        if (floorFood) {
            ASSERT_TRUE(house->babyFoodMachine);
            const Vec3 machine = house->babyFoodMachine->transform()->position();
            input->Finger(0).Press(Screen(machine + Vec3{0, 1.0f, 0})).Hold().MoveBy({0, 30}, 2)
                .MoveTo(Screen(machine + Vec3{2.5f, 0.2f, -1}), 20).Hold(3).Release();
            StepFrames(90);
            ASSERT_NE(engine::FindObjectOfType<Food>(), nullptr) << "the bottle lies on the floor";
        }
    }

    static Vec2 Screen(Vec3 world) {
        const Vec3 p = engine::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static float CameraX() { return engine::Camera::main()->transform()->position().x; }
    static Vec2 Finger() {
        for (const auto& [id, record] : TouchControls::Instance->activeTouches()) return record->touch.position;
        return {-1, -1};
    }
    static bool Dragging(const IDraggable* thing) { return TouchControls::Instance->IsDraggingObject(thing); }

    /// Whether `carried` is drawn after every creature, item and piece of furniture whose box holds
    /// `at` (hints and the edge shadows, at order 40 and up, stay above everything).
    static ::testing::AssertionResult DrawnInFrontAt(engine::GameObject* carried, Vec3 at) {
        engine::Camera* camera = engine::Camera::main();
        std::vector<engine::Behaviour*> skeletons;
        for (const auto& s : engine::Engine::Current().Module<engine::SkeletonModule>().skeletons())
            if (s) skeletons.push_back(s.get());
        const auto list = engine::Engine::Current().Module<engine::RenderModule>().DrawList(
            {camera->transform()->position(), camera->transform()->rotation(), camera->cullingMask}, skeletons);
        auto own = [carried](const engine::DrawItem& item) {
            for (engine::Transform* t = item.drawable->transform(); t; t = t->parent())
                if (t->gameObject() == carried) return true;
            return false;
        };
        const auto mine = std::find_if(list.begin(), list.end(), own);
        if (mine == list.end()) return ::testing::AssertionFailure() << "the carried thing is not drawn";
        for (auto it = mine + 1; it != list.end(); ++it) {
            if (own(*it)) continue;
            std::optional<engine::Bounds> box;
            if (it->renderer) {
                if (it->renderer->sortingOrder() >= 40 || !it->renderer->hasGeometry()) continue;
                box = it->renderer->bounds();
            } else if (auto* grown = it->drawable->GetComponentInParent<GrownAnimal>()) {
                box = grown->BodyBounds();
            } else if (auto* skeleton = dynamic_cast<engine::SkeletonComponent*>(it->drawable)) {
                box = skeleton->DrawnBounds();
            }
            if (box && at.x >= box->min().x && at.x <= box->max().x && at.y >= box->min().y && at.y <= box->max().y)
                return ::testing::AssertionFailure() << it->drawable->gameObject()->name() << " is drawn over it";
        }
        return ::testing::AssertionSuccess();
    }

    HouseController* house = nullptr;
};

class CarryAtFrameRate : public Carry, public ::testing::WithParamInterface<float> {};

// A long frame must not carry the kid past the finger: at 8 frames a second the eased step
// swung it further every frame, off the bottom of the screen.
TEST_P(CarryAtFrameRate, ADraggedKidStaysUnderTheFinger) {
    const float dt = GetParam();
    Build(Stage::Kid);
    Kid* kid = engine::FindObjectOfType<Kid>();
    ASSERT_NE(kid, nullptr);
    const Vec2 grip = Screen(kid->transform()->position() + Vec3{0, 0.8f, 0});
    input->Finger(0).Press(grip).Hold().MoveBy({30, 0}).MoveBy({400, -60}, 20).Hold(10).Release();
    std::optional<Vec2> offset;
    int carrying = 0;
    for (int frame = 0; frame < 34; ++frame) {
        StepFrames(1, dt);
        // From the frame after the pick-up, which starts the drag where the kid stands.
        if (!Dragging(kid) || kid->bodyState() != GrownAnimal::ANIMAL_BODY_STATE::Dragging || !carrying++) continue;
        const Vec2 at = Screen(kid->transform()->position());
        ASSERT_GE(at.y, 0) << "frame " << frame << ": off the screen";
        if (!offset) offset = at - Finger();
        EXPECT_NEAR((at - Finger()).x, offset->x, 1.5f) << "frame " << frame;
        EXPECT_NEAR((at - Finger()).y, offset->y, 1.5f) << "frame " << frame;
    }
    EXPECT_TRUE(offset) << "the finger carried the kid";
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, CarryAtFrameRate, ::testing::Values(1 / 60.0f, 1 / 15.0f, 1 / 8.0f),
                         [](const auto& info) { return std::to_string(static_cast<int>(1 / info.param + 0.5f)); });

// A finger put down on a kid that walks on is the kid's: by the time it has travelled far enough
// for a drag, the kid has walked out from under it, and the drag used to turn into a scroll.
TEST_F(Carry, AFingerPutDownOnAWalkingKidCarriesIt) {
    Build(Stage::Kid);
    Kid* kid = engine::FindObjectOfType<Kid>();
    ASSERT_NE(kid, nullptr);
    // Across the view, away from where it stands.
    const float kidX = kid->transform()->position().x;
    kid->WalkTo({kidX < CameraX() ? CameraX() + 4 : CameraX() - 4, 0, -1}, nullptr);
    StepFrames(20);
    ASSERT_EQ(kid->bodyState(), GrownAnimal::ANIMAL_BODY_STATE::Moving);
    const Vec3 start = kid->transform()->position();
    const float cameraX = CameraX();
    input->Finger(0).Press(Screen(start + Vec3{0, 0.8f, 0})).Hold().MoveBy({-30, 0}, 40);
    StepFrames(42);
    EXPECT_TRUE(Dragging(kid));
    EXPECT_EQ(kid->bodyState(), GrownAnimal::ANIMAL_BODY_STATE::Dragging);
    EXPECT_FLOAT_EQ(CameraX(), cameraX) << "the house did not scroll";
    input->Finger(0).Release();
    StepFrames(2);
}

// The bottle goes from the machine across the room to the baby: the view stays put, so the baby
// is still where the finger aims, the bottle is drawn over the baby, and the baby eats it.
TEST_F(Carry, ABottleCarriedToTheBabyKeepsTheViewStillAndIsDrawnOverIt) {
    Build(Stage::Baby);
    Baby* baby = engine::FindObjectOfType<Baby>();
    ASSERT_NE(baby, nullptr);
    ASSERT_TRUE(house->babyFoodMachine);
    const float cameraX = CameraX();
    const Vec2 machine = Screen(house->babyFoodMachine->transform()->position() + Vec3{0, 1.0f, 0});
    const Vec2 target = Screen(baby->transform()->position() + Vec3{0, 0.3f, 0});
    input->Finger(0).Press(machine).Hold().MoveBy({0, 30}, 2).MoveTo(target, 40).Hold(20).Release();
    bool overBaby = false;
    for (int frame = 0; frame < 64; ++frame) {
        StepFrames(1);
        EXPECT_FLOAT_EQ(CameraX(), cameraX) << "frame " << frame << ": the house slid";
        Food* bottle = engine::FindObjectOfType<Food>();
        if (!bottle || !bottle->dragging) continue;
        const Vec3 at = bottle->GetComponentInChildren<engine::SpriteRenderer>()->bounds().center;
        const auto body = baby->GetComponent<engine::SkeletonComponent>()->DrawnBounds();
        if (body && body->Contains({at.x, at.y, body->center.z})) overBaby = true;
        EXPECT_TRUE(DrawnInFrontAt(bottle->gameObject(), at)) << "frame " << frame;
    }
    EXPECT_TRUE(overBaby);
    StepFrames(5);
    EXPECT_EQ(baby->state, BabyAnimal::State::Eating);
    EXPECT_EQ(house->babyFoodMachine->GetActiveBottleCount(), BabyFoodMachine::MAX_BOTTLES - 1);
}

// A quick flick: the mouse moves onto the baby and lets go within one frame. The bottle must be
// let go where the finger lifted, not where the frame before left it.
TEST_F(Carry, ABottleFlickedOntoTheBabyInTheFrameItLiftsFeedsIt) {
    Build(Stage::Baby);
    Baby* baby = engine::FindObjectOfType<Baby>();
    ASSERT_NE(baby, nullptr);
    ASSERT_TRUE(house->babyFoodMachine);
    const Vec2 machine = Screen(house->babyFoodMachine->transform()->position() + Vec3{0, 1.0f, 0});
    const Vec2 target = Screen(baby->transform()->position() + Vec3{0, 0.3f, 0});
    const Vec2 beside = target + Vec2{300, 0};
    input->Finger(0).Press(machine).Hold().MoveBy({0, 30}, 2).MoveTo(beside, 20).Hold(5);
    StepFrames(30);
    Food* bottle = engine::FindObjectOfType<Food>();
    ASSERT_TRUE(bottle && bottle->dragging);

    class Lift : public engine::IInputProvider {
    public:
        engine::Touch touch;
        bool sent = false;
        void Poll(engine::InputFrame& frame) override {
            if (sent) return;
            frame.touches = {touch};
            sent = true;
        }
    };
    auto lift = std::make_shared<Lift>();
    lift->touch.fingerId = 0;
    lift->touch.position = target;
    lift->touch.deltaPosition = target - beside;
    lift->touch.phase = engine::TouchPhase::Ended;
    engine::Input::SetProvider(lift);
    StepFrames(6);
    EXPECT_EQ(baby->state, BabyAnimal::State::Eating);
}

// A quick drag, let go the frame it arrives: the bottle still lands on the baby.
TEST_F(Carry, ABottleDraggedQuicklyOntoTheBabyAndLetGoAtOnceFeedsIt) {
    Build(Stage::Baby);
    Baby* baby = engine::FindObjectOfType<Baby>();
    ASSERT_NE(baby, nullptr);
    const Vec2 machine = Screen(house->babyFoodMachine->transform()->position() + Vec3{0, 1.0f, 0});
    const Vec2 target = Screen(baby->transform()->position() + Vec3{0, 0.3f, 0});
    input->Finger(0).Press(machine).MoveTo(target, 8).Release();
    StepFrames(15);
    EXPECT_EQ(baby->state, BabyAnimal::State::Eating);
}

// The food is held a little above the finger: let go with the finger on the baby's head, it is
// the baby's all the same.
TEST_F(Carry, ABottleLetGoWithTheFingerOnTheBabysHeadFeedsIt) {
    Build(Stage::Baby);
    Baby* baby = engine::FindObjectOfType<Baby>();
    ASSERT_NE(baby, nullptr);
    const auto body = baby->GetComponent<engine::SkeletonComponent>()->DrawnBounds();
    ASSERT_TRUE(body);
    const Vec2 machine = Screen(house->babyFoodMachine->transform()->position() + Vec3{0, 1.0f, 0});
    const Vec2 head = Screen({body->center.x, body->max().y - 0.15f, body->center.z});
    input->Finger(0).Press(machine).Hold().MoveBy({0, 30}, 2).MoveTo(head, 20).Hold(10).Release();
    StepFrames(40);
    EXPECT_EQ(baby->state, BabyAnimal::State::Eating);
}

// ---- The property: whatever path the finger takes ----

enum class Carried { Kid, Adult, Bottle, FloorFood };

class CarryAnyPath : public Carry, public ::testing::WithParamInterface<Carried> {
protected:
    /// Picks the thing up by a short move from where the finger went down; its object.
    engine::GameObject* PickUp(Carried kind) {
        Vec2 down;
        switch (kind) {
            case Carried::Kid:
            case Carried::Adult: {
                auto* grown = engine::FindObjectOfType<GrownAnimal>();
                if (!grown) return nullptr;
                down = Screen(grown->transform()->position() + Vec3{0, 0.8f, 0});
                break;
            }
            case Carried::Bottle:
                down = Screen(house->babyFoodMachine->transform()->position() + Vec3{0, 1.0f, 0});
                break;
            case Carried::FloorFood: {
                Food* food = engine::FindObjectOfType<Food>();
                if (!food) return nullptr;
                down = Screen(food->GetComponentInChildren<engine::SpriteRenderer>()->bounds().center);
                break;
            }
        }
        input->Finger(0).Press(down).Hold().MoveBy({0, 30}, 2);
        StepFrames(4);
        for (auto* grown : engine::FindObjectsOfType<GrownAnimal>())
            if (Dragging(grown)) return grown->gameObject();
        for (auto* food : engine::FindObjectsOfType<Food>())
            if (food->dragging) return food->gameObject();
        return nullptr;
    }
    /// Where the carried thing is drawn from: a creature's body, a food's picture.
    static Vec3 Middle(engine::GameObject* thing) {
        if (auto* grown = thing->GetComponent<GrownAnimal>()) return grown->BodyBounds()->center;
        return thing->GetComponentInChildren<engine::SpriteRenderer>()->bounds().center;
    }
};

// A kid, an adult, a bottle or a piece of food follows random finger paths, also to the screen's
// edges and past them, at random frame rates: inside the reachable middle of the screen it keeps
// its place under the finger exactly, it never leaves the screen, and it is drawn in front of
// whatever it is carried over.
TEST_P(CarryAnyPath, TheCarriedThingStaysUnderTheFingerAndInFront) {
    const Carried kind = GetParam();
    const Stage stage = kind == Carried::Kid ? Stage::Kid : kind == Carried::Adult ? Stage::Adult : Stage::Baby;
    Build(stage, kind == Carried::FloorFood);
    engine::GameObject* thing = PickUp(kind);
    ASSERT_NE(thing, nullptr) << "the finger picked it up";
    const auto* draggable = thing->GetComponent<IDraggable>();
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    std::mt19937 draw(20261228 + static_cast<int>(kind));
    std::uniform_real_distribution<float> across(-0.15f, 1.15f), steps(3, 14);
    const float rates[] = {1 / 60.0f, 1 / 20.0f, 1 / 9.0f};
    std::optional<Vec2> offset;
    int underTheFinger = 0, carried = 0, planned = 0;
    for (int leg = 0; leg < 24 && Dragging(draggable); ++leg) {
        const Vec2 to{across(draw) * w, across(draw) * h};
        const int frames = static_cast<int>(steps(draw));
        const float dt = rates[leg % 3];
        input->Finger(0).MoveTo(to, frames);
        planned += frames;
        for (int frame = 0; frame < frames; ++frame) {
            StepFrames(1, dt);
            if (Dragging(draggable)) ++carried;
            SCOPED_TRACE("leg " + std::to_string(leg) + " frame " + std::to_string(frame));
            const Vec2 at = Screen(thing->transform()->position());
            const Vec2 middle = Screen(Middle(thing));
            ASSERT_TRUE(middle.x >= -60 && middle.x <= w + 60 && middle.y >= -60 && middle.y <= h + 60)
                << "off the screen at " << middle.x << ", " << middle.y;
            EXPECT_TRUE(DrawnInFrontAt(thing, Middle(thing)));
            const Vec2 finger = Finger();
            if (!offset) offset = at - finger;
            const bool middleOfScreen =
                finger.x > 0.12f * w && finger.x < 0.88f * w && finger.y > 0.3f * h && finger.y < 0.62f * h;
            if (!middleOfScreen) continue;
            ++underTheFinger;
            EXPECT_NEAR((at - finger).x, offset->x, 1.5f);
            EXPECT_NEAR((at - finger).y, offset->y, 1.5f);
        }
    }
    EXPECT_EQ(carried, planned) << "carried along the whole path";
    EXPECT_GT(underTheFinger, 15) << "the path crossed the middle of the screen";
    input->Finger(0).Release();
    StepFrames(30);
}

std::string NameOf(const ::testing::TestParamInfo<Carried>& info) {
    static const char* const names[] = {"Kid", "Adult", "Bottle", "FloorFood"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Things, CarryAnyPath,
                         ::testing::Values(Carried::Kid, Carried::Adult, Carried::Bottle, Carried::FloorFood), NameOf);

}  // namespace
