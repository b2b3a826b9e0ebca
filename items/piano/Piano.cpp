/*
 * Seats one adult, plays a timed animation with a tune, then sends the player back and completes
 * the slot. ActivatePiano fills the slot and moves the animal to the seat; a successful landing
 * leads to Play, the end of the animation to Leave, and End reports the result. These stages run
 * in callbacks, so each is tied to the slot's current use by WhileHeld or the run number.
 */
#include "items/piano/Piano.h"

#include "creatures/GrownAnimal.h"
#include "creatures/animation/AnimationTrack.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "items/IHouseForItems.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
// Registration is a side effect of initialising this constant, which is why ActivatePiano mentions
// it.
const bool kRegistered = Entry::Register<Piano>(Piano::ACTIVATE_PIANO, &Piano::ActivatePiano);
}  // namespace

bool Piano::CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) {
    if (target != ACTIVATE_PIANO || !animal || !animal->IsAdult()) return false;
    return furniture::FreeFor(slot, animal, checkIntent);
}

void Piano::DeclareIntent(GrownAnimal* animal, const std::string&) { slot.intendedAnimal = animal; }

void Piano::RemoveIntent(GrownAnimal* animal) {
    // Only the animal holding the reservation can clear it, so a late call from another leaves a
    // newer one intact.
    if (animal && slot.intendedAnimal.get() == animal) slot.intendedAnimal = nullptr;
}

void Piano::ActivatePiano(GrownAnimal* animal, Completion onComplete) {
    (void)kRegistered;
    if (!animal) return;
    // The seated animal keeps its place and the newcomer is interrupted at once; the same animal
    // may set the slot up again.
    if (slot.activeAnimal && slot.activeAnimal.get() != animal) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    slot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    const bool dragged = animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging;
    const engine::Vec3 seat = transform()->position() + slot.positionOffset;
    // A failed move to the seat ends the use on the spot after an instant interruption, otherwise
    // the animal first goes back through Leave.
    auto confirm = furniture::WhileHeld(slot, [this](bool success) {
        if (success)
            Play();
        else if (slot.interruptIsInstant)
            End(false);
        else
            Leave();
    });
    if (slot.jumpIn && !dragged) {
        furniture::Jump(animal, seat, confirm, furniture::JUMP_FROM_FLOOR, furniture::LAND_ON_FLOOR);
    } else if (slot.dropIn && dragged) {
        // Leave jumps to this point, so a dropped animal comes down in front of the piano; it
        // matters only if the slot also has jumpIn.
        slot.originalAnimalPos = furniture::InFront(*this, DROP_RETURN_DEPTH);
        animal->DropInto(seat, confirm, DROP_SPEED);
    } else {
        // Reached in a way the seat does not take: nothing to play.
        End(false);
    }
}

void Piano::Play() {
    GrownAnimal* animal = slot.activeAnimal.get();
    const int run = slot.run;
    animal->PlayAnimationFor(PLAY_ANIMATION, PLAY_SECONDS, AnimationTrack::TrackBody, [this, run] {
        // If a callback from run 4 arrives while the slot is in run 5, it must not stop the new
        // player's tune or send that player away.
        if (slot.run != run || !slot.activeAnimal) return;
        StopTune();
        if (!slot.interruptIsInstant) Leave();
    });
    StopTune();
    if (SoundObject* tune = SoundManager::Play(transform(), &pianoSoundtrack, false, nullptr, SoundManager::NO_BPM, true)) {
        tune->SetVolume(TUNE_VOLUME);
        activeSoundtrack = tune;
    }
}

void Piano::Leave() {
    if (!slot.jumpIn) {
        End(true);  // it stays where it played
        return;
    }
    // End gets the result of this jump, so a failed return reports false even after a full
    // performance.
    furniture::Jump(slot.activeAnimal.get(), slot.originalAnimalPos,
                    furniture::WhileHeld(slot, [this](bool success) { End(success); }), furniture::JUMP_FROM_FLOOR,
                    furniture::LAND_ON_FLOOR);
}

void Piano::StopTune() {
    // Clearing the reference makes a repeated call do nothing.
    if (SoundObject* tune = activeSoundtrack.get()) tune->Stop();
    activeSoundtrack = nullptr;
}

void Piano::End(bool success) { slot.Complete(success); }

void Piano::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    if (!animal || slot.activeAnimal.get() != animal) {
        platform::Log::Error("Piano - Interrupt - Given Animal(" + (animal ? animal->gameObject()->name() : std::string("null")) +
                             ") not found in slot while trying to Interrupt.");
        // The interrupter waits for this answer all the same.
        if (callback) callback();
        return;
    }
    StopTune();
    slot.interruptIsInstant = instant;
    if (callback) callback();
    End(false);
}

void Piano::InterruptAll(bool, const std::string& target, Callback callback) {
    // Another target leaves the player alone, yet the caller still gets its answer.
    if (target == ACTIVATE_PIANO)
        if (GrownAnimal* animal = slot.activeAnimal.get()) animal->GetInterrupted(false, nullptr);
    if (callback) callback();
}

void Piano::Update() { UpdateHints(); }

void Piano::OnBecameInvisible() {
    if (hints_.shown()) hints_.Hide(HintAnchor());
}

void Piano::UpdateHints() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    const bool adultDragged = house && house->IsAdultBeingDragged();
    std::vector<const Slot*> places;
    // The seat is listed only until the hints are shown; after that the list stays empty.
    if (adultDragged && !hints_.shown() && !slot.activeAnimal && slot.dropIn) places.push_back(&slot);
    hints_.Update(*this, HintAnchor(), adultDragged, renderer && renderer->isVisible(), places);
}
