/*
 * Runs visits to a play gym, where kids play in timed turns and adults join them. A visit takes a
 * slot, brings the animal there by drop or walk, then starts a coroutine that finishes it through
 * End. Kid and adult slots pair up by index, and ending a kid first ends the adult in the matching
 * slot. The two state flags and the sound handle belong to the whole gym, not to one slot.
 * Coroutines carry the slot's run number, so one left from an earlier visit does not end a later
 * one.
 */
#include "items/babygym/BabyGym.h"

#include "creatures/GrownAnimal.h"
#include "creatures/animation/AnimationTrack.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/common/HouseFloor.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "items/IHouseForItems.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
// Static initialisation binds the action names to their methods. The chain stops at the first
// registration that returns false, leaving later names unbound.
const bool kRegistered = Entry::Register<BabyGym>(BabyGym::ACTIVATE_KID, &BabyGym::ActivateKidInteraction) &&
                         Entry::Register<BabyGym>(BabyGym::ACTIVATE_ADULT, &BabyGym::ActivateAdultInteraction) &&
                         Entry::Register<BabyGym>(BabyGym::ACTIVATE_ANY, &BabyGym::ActivateInteraction);
}  // namespace

void BabyGym::Start() {
    (void)kRegistered;
    // A skeleton set beforehand is kept. Having none at all is allowed, since PlayGym checks
    // before using it.
    if (!skeletonAnimation) skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
}

// ---- Places ----

int BabyGym::GetAvailableSlotIndex(const GrownAnimal* animal, const std::string& target, bool checkIntent) const {
    if (!animal) return -1;
    if (animal->IsAdult() && target == ACTIVATE_ADULT) {
        // An adult may come only while some kid slot is taken. A kid still on its way counts too,
        // because the slot is filled before the walk begins.
        bool kidPlays = false;
        for (const GenericSlot& kid : kidSlots) kidPlays = kidPlays || kid.activeAnimal;
        if (!kidPlays) return -1;
        for (std::size_t i = 0; i < adultSlots.size(); ++i) {
            if (!furniture::FreeFor(adultSlots[i], animal, checkIntent)) continue;
            // Adult place i goes with kid place i, so with intents honoured, another animal's
            // reservation on the kid place also blocks the adult place. A kid's reservation on
            // kidSlots[0], for example, makes the search move on from adultSlots[0] to
            // adultSlots[1].
            if (checkIntent && i < kidSlots.size() && kidSlots[i].intendedAnimal && kidSlots[i].intendedAnimal.get() != animal)
                continue;
            return static_cast<int>(i);
        }
        return -1;
    }
    if (animal->IsKid() && target == ACTIVATE_KID)
        for (std::size_t i = 0; i < kidSlots.size(); ++i)
            if (furniture::FreeFor(kidSlots[i], animal, checkIntent)) return static_cast<int>(i);
    return -1;
}

bool BabyGym::CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) {
    return GetAvailableSlotIndex(animal, target, checkIntent) >= 0;
}

void BabyGym::DeclareIntent(GrownAnimal* animal, const std::string& target) {
    // Intents count here, so a place reserved by someone else is passed over. If no place is left,
    // nothing is recorded.
    const int index = GetAvailableSlotIndex(animal, target, true);
    if (index < 0) return;
    (animal->IsAdult() ? adultSlots : kidSlots)[static_cast<std::size_t>(index)].intendedAnimal = animal;
}

void BabyGym::RemoveIntent(GrownAnimal* animal) {
    if (!animal) return;
    if (animal->IsKid()) furniture::ClearIntents(kidSlots, animal);
    if (animal->IsAdult()) furniture::ClearIntents(adultSlots, animal);
}

// ---- Visits ----

void BabyGym::ActivateInteraction(GrownAnimal* animal, Completion onComplete) {
    if (animal && animal->IsKid())
        ActivateKidInteraction(animal, std::move(onComplete));
    else if (animal && animal->IsAdult())
        ActivateAdultInteraction(animal, std::move(onComplete));
    else
        platform::Log::Error("BabyGym - ActivateInteraction - Animal is neither Kid nor Adult.");
}

// The slot must already hold its animal. Only an animal being dragged to a dropIn slot falls into
// place, landing at the floor height for the slot's depth; in other cases it walks.
void BabyGym::IntoPlace(GenericSlot& slot, std::function<void(bool)> arrived) {
    GrownAnimal* animal = slot.activeAnimal.get();
    const engine::Vec3 point = furniture::SlotPoint(*this, slot);
    if (slot.dropIn && animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging)
        animal->DropInto({point.x, housefloor::LiveFloorYFromZ(point.z), point.z}, std::move(arrived), DROP_SPEED);
    else
        animal->WalkTo(point, std::move(arrived), true, true);
}

void BabyGym::ActivateKidInteraction(GrownAnimal* animal, Completion onComplete) {
    // Reservations are ignored at this point: they steer the choice of a place beforehand, but a
    // place that is still empty goes to whoever activates it.
    const int index = GetAvailableSlotIndex(animal, ACTIVATE_KID, false);
    if (index < 0) {
        if (animal) animal->GetInterrupted(true, nullptr);
        return;
    }
    GenericSlot& slot = kidSlots[static_cast<std::size_t>(index)];
    slot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    // Update compares this link with the gym and empties the first kid place when they differ, so
    // it has to be set for the visit to last.
    animal->interactingItem = this;
    turns_.clear();
    IntoPlace(slot, furniture::WhileHeld(slot, [this, &slot, index](bool success) {
        if (!success) {
            End(slot, false);
            return;
        }
        engine::Transform* body = slot.activeAnimal->transform();
        const engine::Vec3 at = body->position();
        // Only x is lined up with the slot; height and depth stay as the drop or walk left them.
        body->SetPosition({furniture::SlotPoint(*this, slot).x, at.y, at.z});
        // The obstacle goes on only after arrival, so it is not in the kid's own way to the place.
        SetObstacle(true);
        Turn(index, 0);
    }));
}

// Starts one turn and leaves its end to Wait, which calls back here for the next. An adult who
// takes the matching slot in mid-turn is noticed only when the next turn starts.
void BabyGym::Turn(int index, int turn) {
    GenericSlot& slot = kidSlots[static_cast<std::size_t>(index)];
    GrownAnimal* kid = slot.activeAnimal.get();
    const std::size_t i = static_cast<std::size_t>(index);
    if (i < adultSlots.size() && adultSlots[i].activeAnimal) {
        kid->PlayAnimation(KID_SHARED_PLAY, true, AnimationTrack::TrackBody, nullptr);
        // Turn -1 marks the shared turn, telling Wait to end the visit afterwards without a toss.
        // The gym's own motion and sound are left to the adult's arrival.
        StartRoutine(Wait(index, slot.run, -1));
        return;
    }
    // The upper bound is exclusive, so variants run from 1 to 4. Variant 3 plays "babyPlay03" with
    // the sound at babyPlay[2].
    const int variant = engine::Random::Range(1, VARIANTS + 1);
    turns_.push_back(variant);
    const std::string number = std::to_string(variant);
    PlayGym("babyPlay0" + number);
    PlaySound(&babyPlay[variant - 1]);
    kid->PlayAnimation(KID_PLAY + number, true, AnimationTrack::TrackBody, nullptr);
    StartRoutine(Wait(index, slot.run, turn));
}

// Counts the turn down frame by frame, so an interruption or a change of visit is noticed without
// waiting out the full 3.5 s.
engine::Routine BabyGym::Wait(int index, int run, int turn) {
    GenericSlot& slot = kidSlots[static_cast<std::size_t>(index)];
    float left = TURN_SECONDS;
    while (left > 0 && !isInterruptedKid && slot.run == run) {
        co_await engine::NextFrame{};
        left -= engine::Time::deltaTime();
    }
    // The slot may have been emptied or given to another visit during the wait; this routine must
    // then leave it alone.
    if (slot.run != run || !slot.activeAnimal) co_return;
    // A shared turn (turn -1) or an interrupted kid ends the visit, as does a lost toss.
    if (turn < 0 || isInterruptedKid) {
        // An interrupted kid's visit also completes as a success.
        End(slot, true);
    } else if (turn < SURE_TURNS - 1 || engine::Random::Range(0, 2) == 1) {
        // Turns count from 0, so after turns 0 to 4 the next is certain. The first toss follows
        // turn 5, the sixth, after at least 21 s of play; drawing 1 from 0 and 1 goes on.
        Turn(index, turn + 1);
    } else {
        End(slot, true);
    }
}

void BabyGym::ActivateAdultInteraction(GrownAnimal* animal, Completion onComplete) {
    const int index = GetAvailableSlotIndex(animal, ACTIVATE_ADULT, false);
    if (index < 0) {
        if (animal) animal->GetInterrupted(true, nullptr);
        return;
    }
    GenericSlot& slot = adultSlots[static_cast<std::size_t>(index)];
    slot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    IntoPlace(slot, furniture::WhileHeld(slot, [this, &slot, index](bool success) {
        // The kid may have left or been interrupted while the adult was on the way, so the
        // conditions are checked again on arrival.
        if (!success || isInterruptedKid || kidSlots.empty() || !kidSlots.front().activeAnimal) {
            End(slot, false);
            return;
        }
        isActiveAdult = true;
        slot.activeAnimal->PlayAnimation(ADULT_PLAY, true, AnimationTrack::TrackBody, nullptr);
        PlayGym("adultPlay01");
        PlaySound(&adultPlay01);
        StartRoutine(AdultPlays(index, slot.run));
    }));
}

// The adult has no time limit: play lasts until End clears isActiveAdult, be it for this adult or
// through the kid's visit ending.
engine::Routine BabyGym::AdultPlays(int index, int run) {
    GenericSlot& slot = adultSlots[static_cast<std::size_t>(index)];
    while (isActiveAdult && slot.run == run) co_await engine::NextFrame{};
    if (slot.run == run) End(slot, true);
}

// ---- Ends ----

void BabyGym::End(GenericSlot& slot, bool success) {
    GrownAnimal* animal = slot.activeAnimal.get();
    if (animal && animal->IsKid()) {
        isInterruptedKid = false;
        // The index comes from the slot's address, so a kid's slot passed here must be an element
        // of kidSlots itself, not a copy.
        const std::size_t index = static_cast<std::size_t>(&slot - kidSlots.data());
        // The adult goes first, with the same result as the kid. The nested call takes the adult
        // branch, so the recursion is one level deep.
        if (index < adultSlots.size() && adultSlots[index].activeAnimal) End(adultSlots[index], success);
        PlayGym("idle01");
        StopSound();
        SetObstacle(false);
    } else if (animal && animal->IsAdult()) {
        isActiveAdult = false;
    }
    slot.Complete(success);
}

// A kid is only flagged here; Wait sees the flag and ends the visit, so the callback can run
// before the kid's slot is free. An adult is ended directly, but only while its body is animating.
void BabyGym::Interrupt(GrownAnimal* animal, bool, Callback callback) {
    if (furniture::Holding(kidSlots, animal)) {
        isInterruptedKid = true;
    } else if (GenericSlot* adult = furniture::Holding(adultSlots, animal)) {
        if (animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Animating) End(*adult, false);
    }
    if (callback) callback();
}

void BabyGym::InterruptAll(bool instant, const std::string&, Callback callback) {
    // Occupants are gathered before any is interrupted, so slots that change during those calls do
    // not disturb the loops. The target is ignored: adults and kids alike are interrupted, adults
    // first.
    std::vector<GrownAnimal*> inside;
    for (auto* list : {&adultSlots, &kidSlots})
        for (GenericSlot& slot : *list)
            if (GrownAnimal* animal = slot.activeAnimal.get()) inside.push_back(animal);
    for (GrownAnimal* animal : inside) animal->GetInterrupted(instant, nullptr);
    if (callback) callback();
}

// ---- The gym's own motion and sound ----

void BabyGym::PlayGym(const std::string& state) {
    // Plays loop, while the settling motion and the tap run once. Skeleton and animator are each
    // optional and get the same state name.
    if (skeletonAnimation) skeletonAnimation->state()->SetAnimation(0, state, state != "idle01" && state != "player tap");
    if (animator) animator->Play(state);
}

void BabyGym::PlaySound(SoundItem* item) {
    // There is a single handle for the gym's sound, so the old sound must stop before the handle
    // is overwritten, or it could no longer be stopped from here.
    StopSound();
    gymPlaySO = SoundManager::Play(transform()->position(), item, true, nullptr, SoundManager::NO_BPM, true);
}

void BabyGym::StopSound() {
    if (SoundObject* sound = gymPlaySO.get()) sound->Stop();
    gymPlaySO = nullptr;
}

void BabyGym::SetObstacle(bool on) {
    if (interactionZoneObstacle) interactionZoneObstacle->SetEnabled(on);
}

void BabyGym::OnClickEnd(engine::Vec3) {
    if (!tapTravel.IsTap(maxDrag)) return;
    // A taken kid place blocks the tap, which would otherwise replace the motion of the current
    // play.
    for (const GenericSlot& kid : kidSlots)
        if (kid.activeAnimal) return;
    PlayGym("player tap");
}

// ---- Upkeep and drop hints ----

void BabyGym::Update() {
    if (!kidSlots.empty()) {
        GenericSlot& first = kidSlots.front();
        GrownAnimal* kid = first.activeAnimal.get();
        if (first.activeAnimal.get() != nullptr && (!kid || kid->interactingItem.get() != this)) {
            // The kid went off without its visit ending: let the place go quietly.
            first.activeAnimal = nullptr;
            StopSound();
            SetObstacle(false);
        }
    }
    UpdateHints();
}

void BabyGym::OnBecameInvisible() {
    if (hints_.shown()) hints_.Hide(HintAnchor());
}

void BabyGym::UpdateHints() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    const bool dragged = house && house->IsFluffinBeingDragged();
    std::vector<const Slot*> places;
    // Places are gathered only while no hints show, so the list stays empty on later frames of the
    // same drag. Adults get hints only when the first kid place is taken, as they have nobody to
    // join otherwise.
    if (dragged && !hints_.shown()) {
        if (house->IsKidBeingDragged())
            for (const GenericSlot& slot : kidSlots)
                if (!slot.activeAnimal) places.push_back(&slot);
        if (house->IsAdultBeingDragged() && !kidSlots.empty() && kidSlots.front().activeAnimal)
            for (const GenericSlot& slot : adultSlots)
                if (!slot.activeAnimal) places.push_back(&slot);
    }
    hints_.Update(*this, HintAnchor(), dragged, renderer && renderer->isVisible(), places);
}
