/*
 * Runs a toy bear that kids sleep on and adults poke. Sleeping passes through three phases,
 * getting on, sleeping and getting off, chained by callbacks that share the slot. Poking is a
 * chain of random turns, each started when the last body animation reports back. Both finish in
 * End, which completes the slot, and Update keeps the drop hints for a dragged kid current.
 */
#include "items/bear/BearToy.h"

#include "creatures/GrownAnimal.h"
#include "creatures/IHouseForCreatures.h"
#include "creatures/animation/AnimationTrack.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "items/IHouseForItems.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
// Ties both action names to their methods during static initialisation.
const bool kRegistered = Entry::Register<BearToy>(BearToy::ACTIVATE_SLEEP, &BearToy::ActivateSleep) &&
                         Entry::Register<BearToy>(BearToy::ACTIVATE_POKE, &BearToy::ActivatePoke);
}  // namespace

void BearToy::Start() {
    (void)kRegistered;
    if (!skeletonAnimation) skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
}

// The slot's index doubles as its track on the bear's skeleton, so each sleeper has a track of its
// own. Slots are compared by address: a copy of a slot gives -1.
int BearToy::TrackOf(const SleepSlot& slot) const {
    for (std::size_t i = 0; i < sleepSlots.size(); ++i)
        if (&sleepSlots[i] == &slot) return static_cast<int>(i);
    return -1;
}

// ---- Availability and intents ----

bool BearToy::CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) {
    if (!animal) return false;
    if (animal->IsKid() && target == ACTIVATE_SLEEP) return furniture::FirstFree(sleepSlots, animal, checkIntent) != nullptr;
    if (animal->IsAdult() && target == ACTIVATE_POKE) return furniture::FirstFree(pokeSlots, animal, checkIntent) != nullptr;
    return false;
}

void BearToy::DeclareIntent(GrownAnimal* animal, const std::string& target) {
    if (!animal) return;
    // Stays null when the age and the action do not match or no place is free, and then nothing is
    // marked.
    Slot* slot = nullptr;
    if (animal->IsKid() && target == ACTIVATE_SLEEP) slot = furniture::FirstFree(sleepSlots, animal, true);
    if (animal->IsAdult() && target == ACTIVATE_POKE) slot = furniture::FirstFree(pokeSlots, animal, true);
    if (slot) slot->intendedAnimal = animal;
}

void BearToy::RemoveIntent(GrownAnimal* animal) {
    if (!animal) return;
    // No action name is passed in, so the animal's age decides which list to clear.
    if (animal->IsKid()) furniture::ClearIntents(sleepSlots, animal);
    if (animal->IsAdult()) furniture::ClearIntents(pokeSlots, animal);
}

// ---- Interruptions ----

void BearToy::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    if (SleepSlot* sleep = furniture::Holding(sleepSlots, animal)) {
        // A sleeper is only flagged; the callback of its current move or sleep reads the flag and
        // picks the way out.
        sleep->interruptIsInstant = instant;
    } else if (GenericSlot* poke = furniture::Holding(pokeSlots, animal)) {
        // A poker has no way out to play, so its slot is completed at once. Should the body
        // animation still call back, PokeTurnAt finds the slot empty or on another run and stops.
        End(*poke, false);
    } else {
        platform::Log::Error("BearToy - Interrupt - Did not find " +
                             (animal ? animal->gameObject()->name() : std::string("null")) + " in any slot.");
    }
    // The interrupter waits for this answer, also when the bear holds nothing of the creature.
    if (callback) callback();
}

void BearToy::End(Slot& slot, bool success) {
    if (!slot.activeAnimal) platform::Log::Error("BearToy - Exception caught when ending interaction. Animal is null");
    slot.Complete(success);
}

// ---- Sleeping ----

void BearToy::ActivateSleep(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    SleepSlot* free = furniture::FirstFree(sleepSlots, animal, false);
    if (!free) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    // Held by reference in the callbacks of all three phases, so sleepSlots must not be resized
    // while a kid is on the bear.
    SleepSlot& slot = *free;
    slot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    const bool dragged = animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging;
    auto result = furniture::WhileHeld(slot, [this, &slot](bool success) { SleepPhase1Result(slot, success); });
    if (slot.jumpIn && !dragged) {
        // A slot with a bone is a place on the bear's body: it changes the landing and also plays
        // the slot's animation on the bear.
        const bool onBone = !slot.bone.empty();
        furniture::Jump(animal, furniture::SlotPoint(*this, slot), result, furniture::JUMP_FROM_FLOOR,
                        onBone ? furniture::LAND_ON_SOFA : furniture::LAND_ON_FLOOR,
                        [this, &slot, onBone] {
                            Squash();
                            if (onBone) furniture::ShowTrack(skeletonAnimation.get(), TrackOf(slot), slot.animationName);
                        });
    } else if (slot.dropIn && dragged) {
        // The kid was in the air when it was let go, so its way back is set to a point in front of
        // the bear.
        slot.originalAnimalPos = furniture::InFront(*this, 1);
        // The bear squashes whether or not the drop succeeded, before the result moves the visit
        // on.
        animal->DropInto(furniture::SlotPoint(*this, slot), [this, result](bool success) {
            Squash();
            result(success);
        }, slot.bone.empty() ? DROP_SPEED : DROP_SPEED_BONE);
    } else {
        // With no matching way in, the kid goes to sleep without being moved first.
        SleepPhase2(slot);
    }
}

// Success leads to sleep, an instant interruption ends the visit where it is, and any other
// failure goes straight to getting off.
void BearToy::SleepPhase1Result(SleepSlot& slot, bool success) {
    if (success)
        SleepPhase2(slot);
    else if (slot.interruptIsInstant)
        End(slot, false);
    else
        SleepPhase3(slot);
}

void BearToy::SleepPhase2(SleepSlot& slot) {
    GrownAnimal* animal = slot.activeAnimal.get();
    animal->Sleep(slot.CalculateSleepTime() * sleepMultiplier,
                  [result = furniture::WhileHeld(slot, [this, &slot](bool success) {
                       if (!success && slot.interruptIsInstant)
                           End(slot, false);
                       else
                           SleepPhase3(slot);
                   })](bool success, float) { result(success); });
}

void BearToy::SleepPhase3(SleepSlot& slot) {
    // Without jumpIn there is no jump off either, so the visit ends as a success, even after an
    // interruption that was not instant.
    if (!slot.jumpIn) {
        End(slot, true);  // it stays where it slept
        return;
    }
    furniture::Jump(slot.activeAnimal.get(), slot.originalAnimalPos,
                    furniture::WhileHeld(slot, [this, &slot](bool success) { End(slot, success); }),
                    furniture::JUMP_FROM_SOFA, furniture::LAND_ON_FLOOR);
    // Uses the same index as ShowTrack in ActivateSleep, so the tracks of other sleepers are left
    // alone.
    furniture::FadeTrack(skeletonAnimation.get(), TrackOf(slot));
}

// ---- Poking ----

void BearToy::ActivatePoke(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    GenericSlot* free = furniture::FirstFree(pokeSlots, animal, false);
    if (!free) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    free->SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    // The adult pokes from where it stands. The slot's run is handed along so that later turns can
    // tell whether they still belong to this visit.
    PokeTurnAt(*free, free->run, 0);
}

void BearToy::PokeTurnAt(GenericSlot& slot, int run, int turn) {
    GrownAnimal* animal = slot.activeAnimal.get();
    // The callback of an old turn can arrive after the slot was emptied or taken again; going on
    // would play turns for the wrong visit.
    if (slot.run != run || !animal) {
        platform::Log::Warning("BearToy - Exception caught during interaction.");
        return;
    }
    // The roll is 0 to 99, and PokeEndsAt weighs it against the number of turns already played.
    if (PokeEndsAt(turn, engine::Random::Range(0, 100))) {
        animal->PlayAnimation(POKE_END_FACE, false, AnimationTrack::TrackFace, nullptr);
        End(slot, true);
        return;
    }
    const PokeTurn& pick = POKE_TURNS[engine::Random::Range(0, 5)];
    // An empty face name means the turn leaves the face as it is. The pointer itself must not be
    // null.
    if (*pick.face) animal->PlayAnimation(pick.face, false, AnimationTrack::TrackFace, nullptr);
    if (!pick.loop) Squash();
    // The callback starts the next turn with the count raised by one, so the chain runs until
    // PokeEndsAt agrees or the check at the top stops it.
    animal->PlayAnimation(pick.body, pick.loop, AnimationTrack::TrackBody,
                          [this, &slot, run, turn] { PokeTurnAt(slot, run, turn + 1); });
}

// ---- The bear's own squash ----

void BearToy::Squash() { furniture::Squash(squashTransform.get()); }

// ---- Drop hints ----

void BearToy::Update() { UpdateHints(); }

void BearToy::OnBecameInvisible() {
    if (hints_.shown()) hints_.Hide(HintAnchor());
}

void BearToy::UpdateHints() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    const bool kidDragged = house && house->IsKidBeingDragged();
    // Only sleep slots are offered, since a dragged kid cannot use the poke slots.
    std::vector<const Slot*> free;
    if (kidDragged && !hints_.shown())
        for (const SleepSlot& slot : sleepSlots)
            if (!slot.activeAnimal) free.push_back(&slot);
    hints_.Update(*this, HintAnchor(), kidDragged, renderer && renderer->isVisible(), free);
}
