/*
 * Drops, flies and interrupts creatures over a flat floor, then checks where they stop and which
 * callbacks were heard. The fixture supplies the floor, the house with its active area, and
 * creatures that start idle, kinematic and as triggers. Physics steps move a falling body, while
 * the tests call ManualUpdate themselves to let the motor notice a landing or advance a flight.
 * The last test runs short scripts of steps and compares the order of the callbacks with a table.
 */
#include <string>
#include <vector>

#include "creatures/AnimalMotor.h"
#include "creatures/GrownAnimal.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "house/HouseController.h"
#include "tests/support/CreatureFixture.h"

namespace {

class TestGrown : public GrownAnimal {
public:
    std::string GetAnimalKey() override { return animalKey; }
    // The flat test floor is not the house's tilted one: no floor band here, the motor alone.
    void LateUpdate() override {}
    // Answers at once and accepts an empty callback, so no animation delays what the motor does
    // next.
    void GetInterrupted(bool, Callback callback) override {
        if (callback) callback();
    }
};

class AnimalMotorTest : public CreatureFixture {
protected:
    AnimalMotorTest() {
        auto* floor = engine::GameObject::Create("floor")->AddComponent<engine::BoxCollider>();
        floor->SetSize({60, 0.2f, 60});
        // With a height of 0.2 and its centre at -0.1, the floor has its top exactly at y = 0.
        floor->transform()->SetPosition({0, -0.1f, 0});
        floor->gameObject()->SetTag("Floor");
        house = engine::GameObject::Create("House")->AddComponent<HouseController>();
        auto* area = engine::GameObject::Create("area")->AddComponent<engine::BoxCollider>();
        area->SetIsTrigger(true);
        area->SetSize({20, 20, 40});
        // The area spans x from -10 to 10 and y from -0.1 to 19.9, so its lower edge lies just
        // under the floor's top and a resting creature is still inside.
        area->transform()->SetPosition({0, 9.9f, 0});
        house->activeAreaConfiner = area;
    }
    // The motor is added last, when the collider, the body and the animal it works with are
    // already on the object.
    AnimalMotor* MakeCreature(const std::string& name, engine::Vec3 position) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(engine::Layers::NameToLayer("Animal"));
        object->transform()->SetPosition(position);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        object->AddComponent<TestGrown>()->ChangeBodyState(GrownAnimal::ANIMAL_BODY_STATE::Idle);
        return object->AddComponent<AnimalMotor>();
    }
    // Steps until the landing callback has raised the counter, and returns false if that takes
    // more than 600 steps. The counter is a reference so that the loop sees the change, and it
    // must be 0 on entry or the loop ends at once. The motor is updated only while it is falling,
    // so a finished landing is not driven further.
    bool FallUntilLanded(AnimalMotor* motor, int& landings) {
        return StepUntil([&] {
            if (motor->state == AnimalMotor::MOTOR_STATE::Fall) motor->ManualUpdate();
            return landings > 0;
        }, 600);
    }
    HouseController* house;
};

TEST_F(AnimalMotorTest, AThrowKeepsItsCappedSidewaysSpeedLosesDepthAndLandsOnTheFloorOnce) {
    AnimalMotor* motor = MakeCreature("cat", {0, 4, 9});
    int landings = 0;
    motor->rb->SetVelocity({30, -12, 8});
    motor->StartFall(false, [&] { ++landings; });
    // Sideways and downward speed are each limited to 10, so 30 becomes 10 and -12 becomes -10,
    // while the depth speed is dropped. The next check shows that the depth itself is pulled from
    // 9 to 4.9 at the start of the fall, not on landing.
    EXPECT_EQ(motor->rb->velocity(), (engine::Vec3{10, -10, 0}));
    EXPECT_FLOAT_EQ(motor->transform()->position().z, 4.9f);
    // The collider is solid only for the fall, so that it can hit the floor; after landing it is a
    // trigger again and the body is kinematic.
    EXPECT_FALSE(motor->collider->isTrigger());
    ASSERT_TRUE(FallUntilLanded(motor, landings));
    // Ten more frames would expose a second landing report.
    StepFrames(10);
    EXPECT_EQ(landings, 1);
    EXPECT_EQ(motor->state, AnimalMotor::MOTOR_STATE::Idle);
    EXPECT_TRUE(motor->collider->isTrigger());
    EXPECT_TRUE(motor->rb->isKinematic());
    // The resting height follows from the depth and not from the flat floor: 4.9 * 0.36397022 is
    // about 1.783, although the floor's top is at 0.
    EXPECT_NEAR(motor->transform()->position().y, 4.9f * 0.36397022f, 1e-4);
    // The area's right edge is at x = 10 and a margin of 1.5 is kept from it, so the throw may
    // carry the creature no further than 8.5.
    EXPECT_LE(motor->transform()->position().x, 10 - 1.5f + 1e-4);
}

TEST_F(AnimalMotorTest, ASlideReleaseDropsStraightDownAndPushesAnIdleCreatureBelowBack) {
    // Both creatures share x = 2 and z = 1, so the cat comes down on the fox.
    AnimalMotor* below = MakeCreature("fox", {2, 0, 1});
    AnimalMotor* motor = MakeCreature("cat", {2, 3, 1});
    int landings = 0;
    motor->rb->SetVelocity({25, 25, 0});
    motor->StartFall(true, [&] { ++landings; });
    // With true as the first argument the velocity is cleared, not capped, which is why x stays at
    // 2 below.
    EXPECT_EQ(motor->rb->velocity(), engine::Vec3::zero());
    ASSERT_TRUE(FallUntilLanded(motor, landings));
    EXPECT_NEAR(motor->transform()->position().x, 2, 1e-3);
    // The idle creature moves back by 0.1 in depth, and its height is set again from the new
    // depth: 1.1 * 0.36397022 is about 0.4, up from 0.
    EXPECT_NEAR(below->transform()->position().z, 1.1f, 1e-4);
    EXPECT_NEAR(below->transform()->position().y, 1.1f * 0.36397022f, 1e-4);
}

TEST_F(AnimalMotorTest, CollisionIgnorePairsLetTheCreatureFallThrough) {
    auto* shelf = engine::GameObject::Create("shelf")->AddComponent<engine::BoxCollider>();
    shelf->SetSize({4, 0.2f, 4});
    shelf->transform()->SetPosition({0, 2, 0});
    // The shelf lies between the start at y = 4 and the floor. This tag makes the motor ignore the
    // pair, and the pair is still ignored after the landing.
    shelf->gameObject()->SetTag("CollisionIgnore");
    AnimalMotor* motor = MakeCreature("cat", {0, 4, 0});
    int landings = 0;
    motor->StartFall(false, [&] { ++landings; });
    ASSERT_TRUE(FallUntilLanded(motor, landings));
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(motor->collider.get(), shelf));
    EXPECT_NEAR(motor->transform()->position().y, 0, 1e-4);
}

TEST_F(AnimalMotorTest, FlightsArriveReportAndAnInstantDragInterruptionStillCallsBack) {
    AnimalMotor* motor = MakeCreature("cat", {0, 0, 0});
    std::vector<bool> flights;
    // The target is the current position, so the first update already counts as an arrival and
    // reports true.
    motor->StartFlightInto({0, 0, 0}, [&](bool ok) { flights.push_back(ok); }, 5);
    motor->ManualUpdate();
    EXPECT_EQ(flights, std::vector<bool>{true});
    motor->StartFlightInto({10, 0, 0}, [&](bool ok) { flights.push_back(ok); }, 5);
    for (int i = 0; i < 6; ++i) {
        StepFrames(1);
        motor->ManualUpdate();
    }
    // The last argument is the speed: six frames of a sixtieth of a second at 5 units per second
    // cover 0.5 of the 10 units, so the flight is still running when it is interrupted.
    EXPECT_NEAR(motor->transform()->position().x, 0.5f, 1e-3);
    int called = 0;
    motor->InterruptDrag(true, [&] { ++called; });
    // The cut flight reports false instead of staying silent. The interruption is answered too,
    // although the motor logs that the instant kind is not implemented, so a caller waiting on it
    // is not left hanging.
    EXPECT_EQ(flights, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log.Has("AnimalMotor - Instant drag interruption not implemented."));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(motor->state, AnimalMotor::MOTOR_STATE::Idle);
}

// Every interruption is answered exactly once, whatever ends the fall, drag or flight it waits
// for; the fall's own completion gives way to an interruption.
TEST_F(AnimalMotorTest, EveryInterruptionIsAnsweredOnceWhateverComesNext) {
    // Land runs until the motor is idle and Arrive runs a single frame; the other steps are one
    // call each.
    enum Step { Fall, Land, GentleFall, InstantFall, GentleDrag, InstantDrag, Fly, Arrive, DragEnded, Destroy };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Labels in the order heard. The number in "i1" is the position of the step in the script,
        // not a count of interruptions: {Fall, GentleFall, GentleFall, Land} gives i1 and i2, and
        // no "fall" because the interruptions replace it.
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a plain fall completes", {Fall, Land}, {"fall"}},
        {"two gentle ones during a fall", {Fall, GentleFall, GentleFall, Land}, {"i1", "i2"}},
        {"an instant one after a gentle one", {Fall, GentleFall, InstantFall}, {"i1", "i2"}},
        {"a gentle one with nothing falling", {GentleFall}, {"i0"}},
        {"a gentle one during a fall, then destroyed", {Fall, GentleFall, Destroy}, {"i1"}},
        {"a gentle drag one waits for the fall after the drag", {GentleDrag, Fall, Land}, {"i0"}},
        {"a gentle drag one waits for the flight into a slot", {GentleDrag, Fly, Arrive}, {"flight true", "i0"}},
        {"a gentle drag one ends with a drop into an item", {GentleDrag, DragEnded}, {"i0"}},
        {"a gentle drag one during a flight waits for its end", {Fly, GentleDrag, DragEnded, Arrive},
         {"flight true", "i1"}},
        {"an instant drag one after a gentle one", {GentleDrag, InstantDrag}, {"i0", "i1"}},
        {"an instant drag one stops a flight", {Fly, GentleDrag, InstantDrag}, {"flight false", "i1", "i2"}},
        {"a new flight fails the running one", {Fly, Fly, Arrive}, {"flight false", "flight true"}},
        {"a fall fails a running flight", {Fly, Fall, Land}, {"flight false", "fall"}},
        {"a gentle drag one, then destroyed", {GentleDrag, Destroy}, {"i0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimalMotor* motor = MakeCreature("cat", {0, 3, 0});
        std::vector<std::string> heard;
        int index = 0;
        // Reads the step index when the callback is made and stores the finished label in it,
        // because the index has moved on by the time a delayed answer arrives.
        auto interruption = [&] {
            return [&heard, id = "i" + std::to_string(index)] { heard.push_back(id); };
        };
        for (Step step : c.steps) {
            switch (step) {
                case Fall: motor->StartFall(false, [&] { heard.push_back("fall"); }); break;
                case Land:
                    // Waits for the idle state and not for a "fall" entry, since an interrupted
                    // fall never adds one.
                    ASSERT_TRUE(StepUntil([&] {
                        if (motor->state == AnimalMotor::MOTOR_STATE::Fall) motor->ManualUpdate();
                        return motor->state == AnimalMotor::MOTOR_STATE::Idle;
                    }, 600));
                    break;
                case GentleFall: motor->InterruptFall(false, interruption()); break;
                case InstantFall: motor->InterruptFall(true, interruption()); break;
                case GentleDrag: motor->InterruptDrag(false, interruption()); break;
                case InstantDrag: motor->InterruptDrag(true, interruption()); break;
                case Fly:
                    // The distance is 1 and the speed 100, so one frame covers more than the whole
                    // way and a single Arrive step completes the flight.
                    motor->StartFlightInto({1, 3, 0}, [&](bool ok) { heard.push_back(ok ? "flight true" : "flight false"); },
                                           100);
                    break;
                case Arrive:
                    StepFrames(1);
                    motor->ManualUpdate();
                    break;
                case DragEnded: motor->DragEnded(); break;
                // The motor pointer is dead after this, so Destroy has to be the last step of a
                // script; the checks below skip the motor in that case.
                case Destroy: engine->DestroyImmediate(motor->gameObject()); break;
            }
            ++index;
        }
        // Leaves time for a late or repeated answer to show up in the list before it is compared.
        StepFrames(30);
        EXPECT_EQ(heard, c.expected);
        if (c.steps.back() != Destroy) {
            EXPECT_EQ(motor->state, AnimalMotor::MOTOR_STATE::Idle);
            EXPECT_TRUE(motor->rb->isKinematic());
            engine->DestroyImmediate(motor->gameObject());
        }
    }
}

}  // namespace
