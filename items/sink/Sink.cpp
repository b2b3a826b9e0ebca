/*
 * Runs one adult's wash at a time, from entry by drop or jump, through an animation with drops and
 * sound, to the jump back out. ActivateSink fills the slot and starts the entry, Confirm and Wash
 * carry on once the adult has arrived, and GetOut leads to End, which completes the slot. These
 * steps are joined by asynchronous callbacks, so each one carries the run number it was made with
 * and does nothing when run_ has moved on. Interrupt can cut in at any stage and shares the
 * leaving_ flag with GetOut.
 */
#include "items/sink/Sink.h"

#include "creatures/GrownAnimal.h"
#include "creatures/IHouseForCreatures.h"
#include "creatures/animation/AnimationTrack.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/sound/SoundManager.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
// Registers the entry method under its name during static initialisation, so it can be started by
// that text; renaming the constant changes the key.
const bool kRegistered = Entry::Register<Sink>(Sink::ACTIVATE_SINK, &Sink::ActivateSink);

float FloorY(float z) {
    return housefloor::LiveFloorYFromZ(z);
}

// An empty key means silence. Without a sound manager or mixer the group stays null and the sound
// is still handed to Play.
void PlayWashSound(engine::Vec3 position, const std::string& key) {
    if (key.empty()) return;
    SoundItem sound(key);
    SoundManager::MixerGroup group = nullptr;
    if (SoundManager::Instance && SoundManager::Instance->mainMixer) group = SoundManager::Instance->mainMixer->FindGroup("SFX");
    SoundManager::Play(position, &sound, false, group);
}
}  // namespace

std::string Sink::WashAnimation(int variant) { return "interactions/bodyRightKitchenSink0" + std::to_string(variant); }

void Sink::Start() {
    (void)kRegistered;
    attachData1 = {"kitchen sink", "waterDrop", "waterDrop"};
    attachData2 = {"kitchen sink", "waterDrop2", "waterDrop"};
    attachData3 = {"kitchen sink", "waterDrop3", "waterDrop"};
}

// ---- Availability and intents ----

bool Sink::CheckAvailability(GrownAnimal* animal, const std::string&, bool checkIntent) {
    // An occupied sink refuses everyone, even the adult already in it. With checkIntent, a
    // reservation by another creature refuses too, while the creature's own reservation does not.
    if (!animal || !animal->IsAdult() || sinkSlot.activeAnimal) return false;
    return !checkIntent || !sinkSlot.intendedAnimal || sinkSlot.intendedAnimal.get() == animal;
}

void Sink::DeclareIntent(GrownAnimal* animal, const std::string& target) {
    if (CheckAvailability(animal, target, true)) sinkSlot.intendedAnimal = animal;
}

void Sink::RemoveIntent(GrownAnimal* animal) {
    // Only the holder can drop the reservation, so a late call from another creature leaves it
    // standing.
    if (animal && sinkSlot.intendedAnimal.get() == animal) sinkSlot.intendedAnimal = nullptr;
}

// ---- The wash ----

engine::Vec3 Sink::SlotPoint() const {
    // The sink's own position is the fallback when no bone is named or found; the offset is added
    // in either case.
    engine::Vec3 point = transform()->position();
    if (!sinkSlot.bone.empty() && skeletonAnimation)
        if (auto bone = skeletonAnimation->BoneWorldPosition(sinkSlot.bone)) point = *bone;
    return point + sinkSlot.positionOffset;
}

void Sink::JumpTo(GrownAnimal* animal, engine::Vec3 point, std::function<void(bool)> done) {
    animal->Jump(point, -1, -1, false, JumpLandingType::Instant, std::move(done), nullptr, JUMP_SOUND, LANDING_SOUND);
}

void Sink::ActivateSink(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    if (sinkSlot.activeAnimal && sinkSlot.activeAnimal.get() != animal) {
        // One place: a second adult cannot wash now.
        animal->GetInterrupted(true, nullptr);
        return;
    }
    // The position is read before any movement because it is where the adult jumps back to after
    // the wash.
    sinkSlot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    // A new number makes callbacks of earlier washes stale. If run_ was 4, this wash is 5 and End
    // makes it 6, so a late callback holding 5 does nothing.
    const int run = ++run_;
    leaving_ = false;
    auto confirm = [this, run](bool success) { Confirm(run, success); };
    if (sinkSlot.dropIn && animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging) {
        const engine::Vec3 sink = transform()->position();
        // A dragged adult is not standing on the floor, so its current position is no place to
        // return to. A sink at x 3, z 5 gives the return point x 3, z 4, at the floor height for z
        // 4.
        sinkSlot.originalAnimalPos = {sink.x, FloorY(sink.z - 1), sink.z - 1};
        animal->DropInto(SlotPoint(), confirm, DROP_SPEED);
    } else if (sinkSlot.jumpIn) {
        JumpTo(animal, SlotPoint(), confirm);
    } else {
        Wash(run);
    }
}

void Sink::Confirm(int run, bool success) {
    // During a gentle interruption run_ is unchanged, so leaving_ is what stops a late arrival
    // from starting the wash.
    if (run != run_ || leaving_) return;
    if (success) {
        Wash(run);
        return;
    }
    // A creature that never got in has not washed.
    if (sinkSlot.activeAnimal) End(false);
}

void Sink::Wash(int run) {
    GrownAnimal* animal = sinkSlot.activeAnimal.get();
    if (run != run_ || !animal) return;
    // One variant number picks both the animation and the sound, which keeps them matched.
    const int variant = engine::Random::Range(1, 3);
    SetDrops(animal, true);
    animal->PlayAnimation(WashAnimation(variant), false, AnimationTrack::TrackBody, [this, run] { GetOut(run); });
    PlayWashSound(transform()->position(), variant == 1 ? soundKey1 : soundKey2);
}

void Sink::GetOut(int run) {
    GrownAnimal* animal = sinkSlot.activeAnimal.get();
    if (run != run_ || leaving_ || !animal) return;
    SetDrops(animal, false);
    leaving_ = true;
    // The jump's result is ignored: the wash has already run through, so it ends with success
    // either way.
    JumpTo(animal, sinkSlot.originalAnimalPos, [this, run](bool) {
        if (run == run_) End(true);
    });
}

void Sink::End(bool success) {
    // Advanced before Complete, so anything the completion sets off already finds this wash's
    // callbacks stale.
    ++run_;
    leaving_ = false;
    // On the successful paths GetOut or Interrupt has already removed the drops before the jump.
    if (!success)
        if (GrownAnimal* animal = sinkSlot.activeAnimal.get()) SetDrops(animal, false);
    sinkSlot.Complete(success);
}

void Sink::SetDrops(GrownAnimal* animal, bool on) {
    for (const AttachmentData* drop : {&attachData1, &attachData2, &attachData3}) {
        if (on)
            animal->ActivateAttachment(*drop);
        else
            animal->DeactivateAttachment(*drop);
    }
}

void Sink::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    if (!animal || sinkSlot.activeAnimal.get() != animal) {
        // The callback still runs, so a caller waiting for the interruption is not left hanging.
        platform::Log::Warning("Sink - Interrupt - the creature is not washing here");
        if (callback) callback();
        return;
    }
    if (instant) {
        End(false);
        if (callback) callback();
        return;
    }
    const int run = run_;
    leaving_ = true;
    SetDrops(animal, false);
    JumpTo(animal, sinkSlot.originalAnimalPos, [this, run, callback](bool success) {
        // The wash may have ended by another path during the jump; then only the caller's callback
        // is left to run.
        if (run == run_) {
            if (!success) platform::Log::Error("Sink - Interrupt - the jump out failed; the wash ends without success");
            End(success);
        }
        if (callback) callback();
    });
}

// ---- Drag hint ----

void Sink::Update() {
    dropHints.Update(*this, sinkSlot, HintAnchor(), renderer && renderer->isVisible());
}

void Sink::OnBecameVisible() { dropHints.OnBecameVisible(*this, sinkSlot, HintAnchor()); }

void Sink::OnBecameInvisible() { dropHints.OnBecameInvisible(HintAnchor()); }
