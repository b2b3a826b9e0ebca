/*
 * Builds a small house in which AI tests can place creatures and things for them to use. MakeGrown
 * puts a creature on the sloped floor, and MakeAction puts up a UseItem with an action that names
 * its "Enter" method. Entering stores a use with its completion callback and starts a timer. The
 * timer, an interruption and a general interruption all end a use through Release, which reports
 * the result once.
 */
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "creatures/Adult.h"
#include "creatures/AnimalMotor.h"
#include "creatures/Kid.h"
#include "creatures/ai/ActionEvent.h"
#include "creatures/ai/AnimalAI.h"
#include "creatures/ai/ObjectOfInterest.h"
#include "creatures/dialog/DialogController.h"
#include "engine/core/Layers.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics2d/Collider2D.h"
#include "house/HouseManager.h"
#include "tests/support/CreatureServiceFakes.h"
#include "tests/support/HouseFixture.h"

/// A house item with `places` places: a creature using it idles there for `useTime` seconds and
/// is then let go with success. An interruption lets the creature go with failure, at once or (as
/// items that wind down first) on the next frame, and is answered at once.
class UseItem : public ItemBase {
public:
    // How many creatures fit at once. CheckAvailability applies this limit; Enter does not count
    // again.
    int places = 1;
    bool available = true;
    float useTime = 1;
    // Chooses between the two ways Interrupt lets a creature go: true for within the call, false
    // for the next frame.
    bool releaseAtOnce = false;
    std::vector<engine::Ref<GrownAnimal>> intents;
    struct Use {
        engine::Ref<GrownAnimal> animal;
        Completion done;
        // 0 means that no timer has been stored, so there is nothing to stop.
        engine::RoutineHandle routine = 0;
    };
    std::vector<Use> uses;
    // Counts calls of Enter and is not lowered when a use ends, unlike the size of `uses`.
    int entries = 0;

    void DeclareIntent(GrownAnimal* animal, const std::string&) override { intents.emplace_back(animal); }
    // Removes every intent of this creature, even if declared twice, and clears out those whose
    // creature is gone.
    void RemoveIntent(GrownAnimal* animal) override {
        std::erase_if(intents, [animal](const engine::Ref<GrownAnimal>& a) { return !a || a.get() == animal; });
    }
    bool CheckAvailability(GrownAnimal* animal, const std::string&, bool checkIntent) override {
        if (!available) return false;
        int taken = static_cast<int>(uses.size());
        // Intents of others take up places, the asker's own does not. With one place and one
        // intent, the creature that declared it gets true and any other gets false.
        if (checkIntent)
            taken += static_cast<int>(std::count_if(intents.begin(), intents.end(), [animal](const auto& a) {
                return a && a.get() != animal;
            }));
        return taken < places;
    }
    bool CanInterrupt(GrownAnimal*, bool) override { return true; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }
    // The callback runs before this returns, even when the creature is let go only on the next
    // frame, so a caller must not take it as a sign that the place is free.
    void Interrupt(GrownAnimal* animal, bool, Callback callback) override {
        if (releaseAtOnce) Release(animal, false);
        else StartRoutine(ReleaseNextFrame(engine::Ref<GrownAnimal>(animal)));
        if (callback) callback();
    }
    // Lets everyone go at once, whatever releaseAtOnce says. Each pass takes one use off the list;
    // one whose creature is gone is found by its null reference.
    void InterruptAll(bool, const std::string&, Callback callback) override {
        while (!uses.empty()) Release(uses.front().animal.get(), false);
        if (callback) callback();
    }

    /// The entry method the actions name.
    void Enter(GrownAnimal* animal, Completion done) {
        ++entries;
        // Release resets the creature only if this link and the Idle state are still as set here.
        animal->interactingItem = this;
        animal->ChangeBodyState(GrownAnimal::ANIMAL_BODY_STATE::Idle);
        Use use{animal, std::move(done)};
        uses.push_back(use);
        // The use is already in the list when the timer starts, so Finish can find it however
        // short the wait is.
        uses.back().routine = StartRoutine(Finish(engine::Ref<GrownAnimal>(animal)));
    }

private:
    // The reference is passed by value so that it lives in the coroutine across the wait; a raw
    // pointer could outlast the creature.
    engine::Routine ReleaseNextFrame(engine::Ref<GrownAnimal> animal) {
        co_await engine::NextFrame{};
        Release(animal.get(), false);
    }
    engine::Routine Finish(engine::Ref<GrownAnimal> animal) {
        co_await engine::WaitSeconds{useTime};
        // The last argument is false because this routine is itself the timer and must not stop
        // itself.
        Release(animal.get(), true, false);
    }
    void Release(GrownAnimal* animal, bool success, bool stop = true) {
        auto found = std::find_if(uses.begin(), uses.end(), [animal](const Use& u) { return u.animal.get() == animal; });
        // Nothing is left to do if the use has already ended, for example when the timer runs out
        // before a delayed release. This keeps the callback from being called twice.
        if (found == uses.end()) return;
        Use use = std::move(*found);
        // Taken out of the list before the callback runs, so the callback finds the place free and
        // may enter again.
        uses.erase(found);
        if (stop && use.routine) StopRoutine(use.routine);
        if (GrownAnimal* who = use.animal.get()) {
            // A creature that has moved on to another item or body state is left as it is.
            if (who->interactingItem.get() == this && who->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Idle)
                who->ChangeBodyState(GrownAnimal::ANIMAL_BODY_STATE::None);
        }
        if (use.done) use.done(animal, success);
    }
};

// In the header: the support library would drop a source file that holds only this registrar.
inline const bool kUseItemRegistered = ItemEntryMethods::Register<UseItem>("Enter", &UseItem::Enter);

/// A house whose floor is walkable from x −60 to 60 and z −7 to 4, with an active area over all
/// of it, a registry of creature records and adults and kids that the test places.
class AIFixture : public HouseFixture {
protected:
    // Rise of the floor for each unit of z: its height is about -2.55 at z = -7 and 1.46 at z = 4.
    static constexpr float kSlope = 0.36397025f;

    AIFixture() {
        MakeCatalogue({"cat", "dog", "fox", "pig", "cow"}, {"owl"});
        engine::GameObject::Create("HouseManager")->AddComponent<HouseManager>();
        // The room is made before CollectRooms is called, and the house before anything reaches
        // through `house`.
        MakeRoom("Kitchen", 12, 38);
        MakeHouse();
        house->CollectRooms();
        static_cast<engine::BoxCollider*>(house->activeAreaConfiner.get())->SetSize({120, 40, 40});
        auto* surface = engine::GameObject::Create("Floor")->AddComponent<engine::NavMeshSurface>();
        // Uses the same slope as OnFloor, so points from that helper lie on the walkable surface;
        // the two must change together.
        surface->AddPolygon({{{-60, -7}, {60, -7}, {60, 4}, {-60, 4}}, 0, {0, 0, kSlope}});
    }

    // The height depends on z alone: OnFloor(5, 2) gives (5, 0.728, 2).
    static engine::Vec3 OnFloor(float x, float z) { return {x, x * 0 + z * kSlope, z}; }

    // Makes an Adult unless another stage is named, as in MakeGrown<Kid>. The stage component is
    // added after the others and Init comes last, when the object is complete.
    template <class Stage = Adult>
    Stage* MakeGrown(const std::string& key, engine::Vec3 at) {
        engine::GameObject* object = MakeSkeletonObject(key + "_GROWN", "animals/" + key);
        object->SetLayer(engine::Layers::NameToLayer("Animal"));
        object->transform()->SetPosition(at);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        auto* body = object->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, so physics neither pushes the creature nor pulls it off
        // the floor.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        engine::NavMeshAgentDef def;
        def.stoppingDistance = 0.3f;
        object->AddComponent<engine::NavMeshAgent>(def);
        object->AddComponent<AnimalMotor>();
        auto* dialog = object->AddComponent<DialogController>();
        // Each list gets a single entry, which leaves no choice to chance.
        dialog->bodyIdleRightRefs = dialog->bodyIdleLeftRefs = {{"idle/bodyRightIdle01", 1}};
        dialog->faceTalkNeutralRefs = dialog->faceTalkPositiveRefs = dialog->faceTalkNegativeRefs = {{"face/talk", 1}};
        auto* animal = object->AddComponent<Stage>();
        animal->Init(key);
        return animal;
    }

    /// An item at x with a 2D collider and one action naming its entry method.
    ObjectOfInterest* MakeAction(const std::string& name, float x, OOI_TYPE type = OOI_TYPE::GENERIC, int baseScore = 100,
                                 std::vector<AnimalNeedKVP> changes = {}, float z = 0) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->SetPosition(OnFloor(x, z));
        object->AddComponent<engine::BoxCollider2D>()->SetSize({2, 2});
        auto* item = object->AddComponent<UseItem>();
        item->itemTag = name;
        return AddAction(item, type, baseScore, std::move(changes));
    }
    // Can be called again on the same item to give it several actions, which then share its
    // places.
    ObjectOfInterest* AddAction(UseItem* item, OOI_TYPE type, int baseScore, std::vector<AnimalNeedKVP> changes = {}) {
        auto* action = item->gameObject()->AddComponent<ObjectOfInterest>();
        action->objectType = type;
        action->baseScore = baseScore;
        action->weight_distance = 0;
        action->parameterChanges = std::move(changes);
        // The name must match the one under which UseItem::Enter is registered above.
        action->action.AddListener(item, "Enter");
        return action;
    }
    // The cast is unchecked: it is meant for actions made by the helpers here, whose item is a
    // UseItem.
    static UseItem* ItemOf(ObjectOfInterest* action) { return static_cast<UseItem*>(action->item()); }

    // The house's own rule (rooms, edges) is tested with the house; here creatures go anywhere.
    AreaAccessRule anywhere{[](GrownAnimal*, engine::Vec3) { return true; }};
    static AnimalAI* AI(GrownAnimal* animal) { return static_cast<AnimalAI*>(animal->animalAI.get()); }
    // Four plain ints in a row, so the order matters: energy, fun, social, hunger.
    static void SetNeeds(GrownAnimal* animal, int energy, int fun, int social, int hunger) {
        animal->SetNeedValue(ANIMAL_NEEDS::ENERGY, energy);
        animal->SetNeedValue(ANIMAL_NEEDS::FUN, fun);
        animal->SetNeedValue(ANIMAL_NEEDS::SOCIAL, social);
        animal->SetNeedValue(ANIMAL_NEEDS::HUNGER, hunger);
    }
};
