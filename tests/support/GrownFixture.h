/*
 * Sets up grown creatures whose decisions are left to the test. While the fixture lives, its
 * service members answer for the AI factory and the area rule, so a creature made here gets a
 * FakeAI and may go anywhere. The fake walks nowhere by itself: it records requests, and the test
 * ends a walk through Arrive or InterruptMovement. Make builds the object, adds the stage
 * component and enters it in the house before initialising it.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "creatures/Adult.h"
#include "creatures/AnimalMotor.h"
#include "creatures/GrownAnimal.h"
#include "creatures/IAnimalAI.h"
#include "creatures/Kid.h"
#include "creatures/animation/JumpingController.h"
#include "creatures/animation/SleepController.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "house/HouseController.h"
#include "items/framework/ItemBase.h"
#include "tests/support/CreatureFixture.h"
#include "tests/support/CreatureServiceFakes.h"

/// A stand-in AI: it records what the creature asks and offers the drop options a test sets.
class FakeAI : public IAnimalAI {
public:
    explicit FakeAI(GrownAnimal& owner) : animal(owner) {}

    void ManualUpdate() override {}
    AIAction* currentAction() const override { return current; }
    void SetCurrentAction(AIAction* action) override { current = action; }
    void SetEmptyAction(EmptyAction*) override { current = nullptr; }
    // Unlike SetCurrentAction, this also keeps a history, so a test can check which actions were
    // chosen and in what order.
    void SelectAction(AIAction* action) override {
        current = action;
        selected.push_back(action);
    }
    // The destination is recorded even when `pathOk` is false and the request is refused.
    bool SetDestination(engine::Vec3 destination, bool, bool, float) override {
        destinations.push_back(destination);
        return pathOk;
    }
    void InterruptMovement(bool, std::function<void()> callback) override {
        // The callback is taken out and cleared before it runs, so it can't fire twice, and a new
        // one set from inside it isn't wiped. The null assignment is needed because a moved-from
        // std::function has no specified state. The walk hears of its failure first, then the body
        // state is reset, and only then does the caller's callback run.
        auto moving = std::move(movementCallback);
        movementCallback = nullptr;
        if (moving) moving(false);
        animal.ChangeBodyState(GrownAnimal::ANIMAL_BODY_STATE::None);
        if (callback) callback();
    }
    std::vector<DropOption> DropOptions(engine::GameObject* object, bool) override {
        return object ? options : std::vector<DropOption>{};
    }
    std::string ActionName(const AIAction* action) const override { return action ? "action" : "null"; }
    /// Arrival of the running walk.
    void Arrive(bool success) {
        // Runs a copy, so a callback that replaces movementCallback doesn't destroy the function
        // being executed.
        auto moving = movementCallback;
        if (moving) moving(success);
    }

    // A plain reference: the AI must not outlive its creature.
    GrownAnimal& animal;
    AIAction* current = nullptr;
    std::vector<AIAction*> selected;
    std::vector<engine::Vec3> destinations;
    std::vector<DropOption> options;
    bool pathOk = true;
};

/// Every new grown creature gets a FakeAI.
class FakeAIFactory : public Registered<IAnimalAIFactory> {
public:
    std::unique_ptr<IAnimalAI> MakeAI(GrownAnimal& animal, engine::NavMeshAgent*) override {
        return std::make_unique<FakeAI>(animal);
    }
};

/// An item that answers whether it may be interrupted and counts its interruptions.
class StubItem : public ItemBase {
public:
    void DeclareIntent(GrownAnimal*, const std::string&) override {}
    void RemoveIntent(GrownAnimal*) override {}
    void Interrupt(GrownAnimal*, bool, Callback callback) override {
        // Counts the call and completes at once, without looking at `interruptible`; only
        // CanInterrupt reads that flag.
        ++interrupts;
        if (callback) callback();
    }
    bool CheckAvailability(GrownAnimal*, const std::string&, bool) override { return true; }
    bool CanInterrupt(GrownAnimal*, bool) override { return interruptible; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }
    bool interruptible = true;
    int interrupts = 0;
};

/// Grown creatures with their controllers, a fake AI and a motor, in a house with an active area.
class GrownFixture : public CreatureFixture {
protected:
    GrownFixture() {
        // "owl" is passed as an ordinary key, not as a bird, so its skin is "animals/owl" on the
        // body skeleton. BuildObject relies on that folder for every key.
        MakeCatalogue({"cat", "fox", "owl"});
        // Not the first play: the intro would unlock "cat" as an egg.
        SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
        house = engine::GameObject::Create("House")->AddComponent<HouseController>();
        auto* area = engine::GameObject::Create("area")->AddComponent<engine::BoxCollider>();
        area->SetIsTrigger(true);
        area->SetSize({20, 20, 40});
        area->transform()->SetPosition({0, 5, 0});
        house->activeAreaConfiner = area;
        // The stage argument is ignored: the object comes back without a stage component, which
        // the caller has to add.
        house->creatureBuilder = [this](const std::string& key, AnimalManager::AnimalStage, engine::Vec3 p) {
            return BuildObject(key, p);
        };
        StepFrames(1);  // the house's first frame, before any creature is owned
    }
    /// A creature object with its controllers, collider, body and motor, without a stage.
    engine::GameObject* BuildObject(const std::string& key, engine::Vec3 position) {
        engine::GameObject* object = MakeSkeletonObject(key, "animals/" + key);
        object->SetLayer(engine::Layers::NameToLayer("Animal"));
        auto* jump = object->AddComponent<JumpingController>();
        // Left and right share one clip per list, so whichever side or pick is made, the clip is
        // known beforehand. The names must match clips in SkeletonJson.
        jump->jumpStartRightRefs = jump->jumpStartLeftRefs = {{"jump/start", 1}};
        jump->jumpFlyRightRefs = jump->jumpFlyLeftRefs = {{"jump/fly", 1}};
        jump->jumpEndStrictRightRefs = jump->jumpEndStrictLeftRefs = {{"jump/endStrict", 1}};
        jump->jumpEndRightRefs = jump->jumpEndLeftRefs = {{"jump/endSlide", 1}};
        jump->bounceRefs = {{"jump/bounce", 1}};
        auto* sleep = object->AddComponent<SleepController>();
        std::vector<WeightedAssetSound> loop{{{"sleep/loop", 1}, {}}}, stop{{{"sleep/stop", 1}, {}}};
        sleep->sleepRightRefs = sleep->sleepLeftRefs = loop;
        sleep->sleepStopRightRefs = sleep->sleepStopLeftRefs = stop;
        sleep->sleepStartRightRefs = sleep->sleepStartLeftRefs = {{{"sleep/start", 1}, {}}};
        // Sleep actions reuse the turn clip, so the clip name alone doesn't tell an action from a
        // turn.
        sleep->sleepTurnRightRefs = sleep->sleepTurnLeftRefs = sleep->sleepActionRightRefs =
            sleep->sleepActionLeftRefs = {{{"sleep/turn", 1}, {}}};
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        auto* body = object->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, so a creature stays where it is placed until code moves
        // it.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        object->AddComponent<AnimalMotor>();
        object->transform()->SetPosition(position);
        return object;
    }
    template <class Stage>
    Stage* Make(const std::string& key, engine::Vec3 position = {0, 0, 0}) {
        engine::GameObject* object = BuildObject(key, position);
        Stage* animal = object->AddComponent<Stage>();
        // Entered before Init, so the house can already find the object by key while the stage
        // initialises. Making the same key again replaces this entry.
        house->animalObjects[key] = object;
        animal->Init(key);
        return animal;
    }
    // The cast is unchecked. It holds because FakeAIFactory makes nothing but FakeAI.
    static FakeAI& AI(GrownAnimal* animal) { return static_cast<FakeAI&>(*animal->animalAI); }

    // As members, this and the rule below are registered before the constructor body runs, and so
    // before any creature can ask for them.
    FakeAIFactory fakeAI;
    // The house's own rule (rooms, edges) is tested with the house; here creatures go anywhere.
    AreaAccessRule anywhere{[](GrownAnimal*, engine::Vec3) { return true; }};
    HouseController* house;
};
