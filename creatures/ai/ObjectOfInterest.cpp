/*
 * Carries a creature's use of a house item from intent to result. InvokeAction stores the end
 * callback under the creature's instance id and brings the creature to the item if needed; Phase2
 * then checks the item again and RunEntry calls its entry method. The completion handed to that
 * method leads to EndAction, which pays the needs, removes the intent, resets the creature and
 * passes the result to the stored callback. A failed walk or check takes the same exit with
 * failure.
 */
#include "creatures/ai/ObjectOfInterest.h"

#include <cmath>
#include <memory>

#include "creatures/GrownAnimal.h"
#include "creatures/IAnimalAI.h"
#include "creatures/IHouseForCreatures.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "creatures/ai/CreatureItem.h"
#include "foundation/common/TraceLogging.h"
#include "platform/Log.h"

static const bool registered = engine::ComponentTypes::Register<ObjectOfInterest>("ObjectOfInterest");

namespace {

constexpr auto LOW = TraceLogging::LogPrio::LOW;

const char* BoolText(bool value) { return value ? "True" : "False"; }

float FloorY(float z) { return housefloor::LiveFloorYFromZ(z); }

}  // namespace

void ObjectOfInterest::Awake() {
    if (!interestObject) interestObject = GetComponent<CreatureItem>();
}

std::string ObjectOfInterest::Name() const { return gameObject()->name(); }

int ObjectOfInterest::CalculateUtility(GrownAnimal* animal) {
    const float distance = engine::Vec3::Distance(transform()->position(), animal->transform()->position());
    // Floor rounds towards minus infinity, so with a negative weight a started unit costs a full
    // point: base 20, need gain 10, weight -1 and distance 3.4 give 20 + 10 - 4 = 26.
    return baseScore + NeedGain(animal) + static_cast<int>(std::floor(distance * weight_distance));
}

bool ObjectOfInterest::InsideActiveArea() const {
    const IHouseForCreatures* house = engine::Service<IHouseForCreatures>::Get();
    const std::optional<engine::Bounds> area = house ? house->ActiveAreaBounds() : std::nullopt;
    CreatureItem* target = item();
    // Without a house, an active area or an item nothing counts as inside, which makes the action
    // unavailable.
    if (!area || !target) return false;
    engine::Vec3 position = target->transform()->position();
    position.z = 0;
    return area->Contains(position);
}

bool ObjectOfInterest::CheckAvailability(GrownAnimal* animal, bool checkIntent) {
    if (manualDisable) return false;
    CreatureItem* target = item();
    if (!target || !target->CheckAvailability(animal, TargetString(), checkIntent)) return false;
    return InsideActiveArea();
}

engine::Vec3 ObjectOfInterest::GetPathingPosition(GrownAnimal* animal) {
    const engine::Vec3 position = transform()->position();
    std::pair<float, float> offset{0, 0};
    if (CreatureItem* target = item()) offset = target->GetSlotPositionOffset(animal, TargetString());
    const float x = position.x + pathingOffset.x + offset.first;
    const float z = position.z + pathingOffset.z + offset.second;
    // The height comes from the floor at the goal's depth, after both offsets are added to z.
    // `pathingOffset.y` has no part in it.
    return {x, FloorY(z), z};
}

void ObjectOfInterest::DeclareIntent(GrownAnimal* animal) {
    const bool available = CheckAvailability(animal, true);
    TraceLogging::Log<ObjectOfInterest>(LOW, animal->GetAnimalKey() + " Declaring Intent to " +
                                                 (item() ? item()->ItemTag() : std::string()) + " (availability: " +
                                                 BoolText(available) + ").");
    // `available` implies an item, since CheckAvailability refuses without one; item() needs no
    // test of its own here.
    if (available) item()->DeclareIntent(animal, TargetString());
}

void ObjectOfInterest::InvokeAction(GrownAnimal* animal, Callback callback) {
    if (!animal) return;
    PruneGoneCreatures();
    // Stored before the branches below, because Phase2 can run and end the action within this very
    // call. A second start by the same creature replaces its entry.
    endCallbackDictionary[animal->GetInstanceID()] = Entry{animal, std::move(callback)};
    const std::string key = animal->GetAnimalKey();
    const std::string tag = item() ? item()->ItemTag() : std::string();
    // A creature dropped from a drag starts where it is, even when `moveToObjectOnStart` is set.
    if (canDropIn && animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging) {
        TraceLogging::Log<ObjectOfInterest>(LOW, key + " Dragged to Start Action With " + tag + ".");
        Phase2(animal, true);
    } else if (moveToObjectOnStart) {
        TraceLogging::Log<ObjectOfInterest>(LOW, key + " Pathing To Start Action With " + tag + ".");
        // The walk reports once; a second report (a faulty walk) must not start the item twice.
        auto reported = std::make_shared<bool>(false);
        // The walk can outlast the action or the creature. The references turn null then, and the
        // report is ignored.
        engine::Ref<ObjectOfInterest> self(this);
        engine::Ref<GrownAnimal> walker(animal);
        animal->WalkTo(
            GetPathingPosition(animal),
            [self, walker, reported](bool success) {
                if (*reported) return;
                *reported = true;
                if (self && walker) self->Phase2(walker.get(), success);
            },
            true, true, -1);
    } else {
        TraceLogging::Log<ObjectOfInterest>(LOW, key + " In Place To Start Action With " + tag + ".");
        Phase2(animal, true);
    }
}

void ObjectOfInterest::Phase2(GrownAnimal* animal, bool success) {
    const std::string key = animal->GetAnimalKey();
    CreatureItem* target = item();
    const std::string tag = target ? target->ItemTag() : std::string();
    TraceLogging::Log<ObjectOfInterest>(LOW, key + " Phase 2 with " + tag + " (success: " + BoolText(success) + ").");
    // Asked again because the item or the active area may have changed during the walk. This time
    // the item is told not to check intents.
    if (success && target && target->CheckAvailability(animal, TargetString(), false) && InsideActiveArea()) {
        TraceLogging::Log<ObjectOfInterest>(LOW, key + " Available With " + tag + ", Removing Intent.");
        // EndActionSteps removes the intent once more, for the exits that never get here.
        target->RemoveIntent(animal);
        RunEntry(action, animal);
        return;
    }
    EndAction(animal, false);
}

void ObjectOfInterest::RunEntry(const ActionEvent& event, GrownAnimal* animal) {
    // Shared by all copies of the completion, so the item's own report and the fallback below
    // cannot both end the action. After a throwing entry, a late report is ignored too.
    auto ended = std::make_shared<bool>(false);
    engine::Ref<ObjectOfInterest> self(this);
    CreatureItem::Completion once = [self, ended](GrownAnimal* who, bool success) {
        if (*ended) return;
        *ended = true;
        if (self) self->EndAction(who, success);
    };
    int called = 0;
    const bool ok = engine::GuardedCall([&] { return "ObjectOfInterest(" + Name() + ") entry " + event.TargetString(); },
                                        [&] { called = event.Invoke(animal, once); });
    // Without an entry that runs, nobody would ever end the action.
    if ((!ok || called == 0) && !*ended) once(animal, false);
}

void ObjectOfInterest::EndAction(GrownAnimal* animal, bool success) {
    PruneGoneCreatures();
    if (!animal) return;  // the creature no longer exists
    // Item code and the end callback run inside the guarded steps and may destroy the creature.
    // This reference tells afterwards whether the raw pointer may still be used.
    engine::Ref<GrownAnimal> alive(animal);
    const bool ok = engine::GuardedCall([] { return std::string("Caught Exception"); },
                                        [&] { EndActionSteps(animal, success); });
    if (!ok) {
        // A throw may have come before the reset, which would leave the creature bound to the item
        // and its action.
        if (alive) ResetAnimal(animal);
        else platform::Log::Error("OoI exception. The animal is null.");
    }
}

void ObjectOfInterest::EndActionSteps(GrownAnimal* animal, bool success) {
    if (success)
        for (const AnimalNeedKVP& change : parameterChanges) animal->ChangeNeedValue(change.need, change.value);
    CreatureItem* target = item();
    TraceLogging::Log<ObjectOfInterest>(LOW, animal->GetAnimalKey() + " End With " +
                                                 (target ? target->ItemTag() : std::string()) + " (success: " +
                                                 BoolText(success) + "), Removing Intent.");
    if (target) target->RemoveIntent(animal);
    CreatureItem* current = animal->interactingItem.get();
    // A creature that is already on another item keeps that item and its action. Only one with no
    // item, or with this one, is reset.
    if (current && current != target) {
        platform::Log::Warning("OoI Action ended when current item was different from the ended one. Current: " +
                               current->gameObject()->name() + ", ended: " +
                               (target ? target->gameObject()->name() : std::string("null")));
    } else {
        ResetAnimal(animal);
    }
    auto found = endCallbackDictionary.find(animal->GetInstanceID());
    if (found == endCallbackDictionary.end()) return;
    // Moved out and erased before the call, because the callback may start this action again for
    // the same creature and store a new entry under the same id. The reset above also comes first,
    // so it cannot clear an action the callback sets.
    Callback callback = std::move(found->second.callback);
    endCallbackDictionary.erase(found);
    if (callback) callback(success);
}

// Skips the walk, the availability check and the intent. The end still runs through EndAction, so
// a success pays the need changes here too.
void ObjectOfInterest::StartStorytimeObjectInteraction(GrownAnimal* animal, Callback callback) {
    if (!animal) return;
    endCallbackDictionary[animal->GetInstanceID()] = Entry{animal, std::move(callback)};
    RunEntry(storytimeAction, animal);
}

void ObjectOfInterest::LockAction(std::function<void()> callback) {
    // Set before the interruption, so a creature freed by it already finds the action unavailable.
    manualDisable = true;
    // The item takes over the callback; without an item it is called here, so the caller is not
    // left waiting.
    if (CreatureItem* target = item()) target->InterruptAll(false, TargetString(), std::move(callback));
    else if (callback) callback();
}

void ObjectOfInterest::UnlockAction(std::function<void()> callback) {
    manualDisable = false;
    if (callback) callback();
}

void ObjectOfInterest::ResetAnimal(GrownAnimal* animal) {
    if (!animal) return;
    // In the Manual state the current action is kept, while the item is cleared either way.
    if (animal->behaviourState() != GrownAnimal::ANIMAL_BEHAVIOUR_STATE::Manual && animal->animalAI)
        animal->animalAI->SetCurrentAction(nullptr);
    animal->interactingItem = nullptr;
}

void ObjectOfInterest::PruneGoneCreatures() {
    // Runs at each start and end of an action, so entries of destroyed creatures do not pile up.
    std::erase_if(endCallbackDictionary, [](const auto& entry) { return !entry.second.animal; });
}

bool ObjectOfInterest::HasEndCallback(const GrownAnimal* animal) const {
    return animal && endCallbackDictionary.count(animal->GetInstanceID()) > 0;
}
