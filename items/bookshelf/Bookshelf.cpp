/*
 * Lets one creature at a time use the shelf: a kid hangs from it and swings, an adult dusts it.
 * Both activations go through Enter, which takes the single slot, then bring the creature in where
 * needed and play a looped animation whose end leads to End. Callbacks compare the slot's run
 * number, so the end of an earlier use cannot close a later one. Sounds run beside the animation
 * and are held in members so that the ways out can stop them.
 */
#include "items/bookshelf/Bookshelf.h"

#include "creatures/GrownAnimal.h"
#include "creatures/animation/AnimationTrack.h"
#include "creatures/animation/JumpingController.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "foundation/common/HouseFloor.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "items/IHouseForItems.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
const bool kRegistered = Entry::Register<Bookshelf>(Bookshelf::ACTIVATE_HANGING, &Bookshelf::ActivateHanging) &&
                         Entry::Register<Bookshelf>(Bookshelf::ACTIVATE_DUSTING, &Bookshelf::ActivateDusting) &&
                         engine::MethodRegistry<>::Register<Bookshelf>("AnimationEndEvent", &Bookshelf::AnimationEndEvent);

// Kids can just hang and adults can just dust. A creature of another stage, or an unknown target,
// fits nothing.
bool Fits(const GrownAnimal* animal, const std::string& target) {
    if (!animal) return false;
    return (animal->IsKid() && target == Bookshelf::ACTIVATE_HANGING) ||
           (animal->IsAdult() && target == Bookshelf::ACTIVATE_DUSTING);
}

// Clears the reference as well, so a second call does nothing. An empty reference is accepted.
void Stop(engine::Ref<SoundObject>& sound) {
    if (SoundObject* playing = sound.get()) playing->Stop();
    sound = nullptr;
}
}  // namespace

// A point LEAVE_DEPTH before the shelf in z. Its height comes from the floor at that depth,
// because the shelf's own y belongs to a different z.
engine::Vec3 Bookshelf::LeavePoint() const {
    const engine::Vec3 at = transform()->position();
    const float z = at.z - LEAVE_DEPTH;
    return {at.x, housefloor::LiveFloorYFromZ(z), z};
}

bool Bookshelf::CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) {
    return Fits(animal, target) && furniture::FreeFor(slot, animal, checkIntent);
}

// Replaces any earlier reservation without a check. RemoveIntent compares the creature first, so
// the one replaced cannot clear the newer reservation.
void Bookshelf::DeclareIntent(GrownAnimal* animal, const std::string&) { slot.intendedAnimal = animal; }

void Bookshelf::RemoveIntent(GrownAnimal* animal) {
    if (animal && slot.intendedAnimal.get() == animal) slot.intendedAnimal = nullptr;
}

// The common gate of both activations. On refusal it calls onComplete itself with false, and on
// success it moves it into the slot, so the caller must not use it afterwards either way. A null
// creature is turned away without any call.
bool Bookshelf::Enter(GrownAnimal* animal, const char* target, Completion& onComplete) {
    (void)kRegistered;
    if (!animal) return false;
    if (!CheckAvailability(animal, target, false)) {
        animal->GetInterrupted(true, nullptr);
        if (onComplete) onComplete(animal, false);
        return false;
    }
    slot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    creaks_ = 0;
    return true;
}

// ---- A kid hangs and swings ----

void Bookshelf::ActivateHanging(GrownAnimal* animal, Completion onComplete) {
    if (!Enter(animal, ACTIVATE_HANGING, onComplete)) return;
    const engine::Vec3 point = transform()->position() + slot.positionOffset;
    const bool dragged = animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging;
    auto hang = furniture::WhileHeld(slot, [this](bool success) {
        if (success)
            Swing();
        else
            End(false);
    });
    if (slot.dropIn && dragged) {
        // A dragged creature hangs at the finger, so its present position is no place to return
        // to.
        slot.originalAnimalPos = LeavePoint();
        animal->DropInto(point, hang, DROP_SPEED);
    } else if (slot.jumpIn) {
        const engine::Vec3 from = slot.originalAnimalPos;
        // A kid that jumped up goes back to where it stood. A zero vector is taken as no position,
        // and the point in front is used instead.
        slot.originalAnimalPos = (from == engine::Vec3{}) ? LeavePoint() : from;
        // It grabs the shelf in the air: no landing.
        animal->Jump(point, -1, -1, false, JumpLandingType::None, hang, nullptr, furniture::JUMP_FROM_FLOOR,
                     furniture::LAND_ON_FLOOR);
    } else {
        slot.originalAnimalPos = LeavePoint();
        Swing();
    }
}

void Bookshelf::Swing() {
    GrownAnimal* animal = slot.activeAnimal.get();
    // The upper bound is exclusive for integers, so the + 1 makes MAX_SWINGS itself possible.
    const int swings = engine::Random::Range(MIN_SWINGS, MAX_SWINGS + 1);
    StopSwingSounds();
    // Raised before the routine starts, so a routine that runs through at once can still clear it.
    swingSoundsRunning_ = true;
    swingSoundRoutine_ = StartRoutine(SwingSounds(swings, slot.run));
    const int run = slot.run;
    animal->PlayLoopAnimation(SWING_ANIMATION, swings, AnimationTrack::TrackBody, [this, run] {
        StopSwingSounds();
        if (slot.run != run || !slot.activeAnimal) return;
        // The kid lets go and jumps back. The slot stays held until the landing, and End then
        // receives the result of that jump.
        slot.activeAnimal->Jump(slot.originalAnimalPos, -1, -1, true, JumpLandingType::Instant,
                                furniture::WhileHeld(slot, [this](bool success) { End(success); }), nullptr,
                                furniture::JUMP_FROM_FLOOR, furniture::LAND_ON_FLOOR);
    });
}

engine::Routine Bookshelf::SwingSounds(int swings, int run) {
    // One round for each swing: a creak, then a random voice, then a wait as long as that voice.
    // With three swings and voices of 0.8 s the creaks come at 0, 0.8 and 1.6 s. The loop also
    // stops once the slot is empty or has a new run.
    while (swings > 0 && slot.run == run && slot.activeAnimal) {
        SoundManager::Play(transform()->position(), &swingingSound, false, nullptr, SoundManager::NO_BPM, true);
        ++creaks_;
        float wait = 0;
        if (!swingingAnimalSounds.empty()) {
            SoundItem& voice = swingingAnimalSounds[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(swingingAnimalSounds.size())))];
            if (SoundObject* played =
                    SoundManager::Play(transform()->position(), &voice, false, nullptr, SoundManager::NO_BPM, true)) {
                animalSwingSoundObject = played;
                wait = played->clipLength();
            }
        }
        --swings;
        // A voice without a clip still takes a moment, so the creaks never come all at once.
        co_await engine::WaitSeconds{wait > 0 ? wait : 0.5f};
    }
    swingSoundsRunning_ = false;
}

// The flag guards against stopping a routine that has already finished. The voice is cut off,
// while a creak is not kept in a member and plays out.
void Bookshelf::StopSwingSounds() {
    if (swingSoundsRunning_) StopRoutine(swingSoundRoutine_);
    swingSoundsRunning_ = false;
    Stop(animalSwingSoundObject);
}

// ---- An adult dusts ----

void Bookshelf::ActivateDusting(GrownAnimal* animal, Completion onComplete) {
    if (!Enter(animal, ACTIVATE_DUSTING, onComplete)) return;
    slot.originalAnimalPos = LeavePoint();
    if (slot.dropIn && animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging) {
        // On this path the dusting waits for the landing. An adult that was not dropped starts at
        // once from where it stands.
        animal->DropInto(transform()->position() + slot.positionOffset, furniture::WhileHeld(slot, [this](bool success) {
                             if (success)
                                 Dust();
                             else
                                 End(false);
                         }),
                         DROP_SPEED);
    } else {
        Dust();
    }
}

void Bookshelf::Dust() {
    GrownAnimal* animal = slot.activeAnimal.get();
    // Given for the length of the dusting and taken back in End.
    animal->ActivateAttachment(attachData);
    const int run = slot.run;
    animal->PlayLoopAnimation(DUST_ANIMATION, engine::Random::Range(MIN_DUSTS, MAX_DUSTS + 1), AnimationTrack::TrackBody,
                              [this, run] {
                                  Stop(soundObject);
                                  if (slot.run == run && slot.activeAnimal) End(true);  // it stays where it dusted
                              });
    // An older sound is stopped before the member is overwritten, as it could not be reached
    // afterwards.
    Stop(soundObject);
    soundObject = SoundManager::Play(transform()->position(), &cleaningSound, true, nullptr, SoundManager::NO_BPM, true);
}

// ---- Ends ----

void Bookshelf::End(bool success) {
    Stop(soundObject);
    GrownAnimal* animal = slot.activeAnimal.get();
    if (!animal) return;
    if (animal->IsAdult()) animal->DeactivateAttachment(attachData);
    slot.Complete(success);
}

// Ends the use at once, whatever the instant flag says, with no jump back. For a creature that
// does not hold the slot nothing changes, but the callback still runs.
void Bookshelf::Interrupt(GrownAnimal* animal, bool, Callback callback) {
    if (animal && slot.activeAnimal.get() == animal) {
        StopSwingSounds();
        End(false);
    }
    if (callback) callback();
}

// ---- Taps ----

void Bookshelf::OnClickEnd(engine::Vec3) {
    // A tap while someone hangs or dusts is ignored, so the shelf does not bounce under its user.
    if (slot.activeAnimal) return;
    if (animator) animator->SetTrigger("Click");
    furniture::Squash(bounceTransform.get(), 0.08f, 0.5f);
    SoundManager::Play(transform()->position(), &jumpSound, false, nullptr, SoundManager::NO_BPM, true);
}

// Called by its registered name. It plays both landing sounds together.
void Bookshelf::AnimationEndEvent() {
    SoundManager::Play(transform()->position(), &landingSound1, false, nullptr, SoundManager::NO_BPM, true);
    SoundManager::Play(transform()->position(), &landingSound2, false, nullptr, SoundManager::NO_BPM, true);
}

// ---- Drop hints ----

void Bookshelf::Update() { UpdateHints(); }

void Bookshelf::OnBecameInvisible() {
    if (hints_.shown()) hints_.Hide(HintAnchor());
}

// Reacts to dragged kids and not to adults. The place is offered just while it is empty and the
// hints are not yet shown; without a house service nothing counts as dragged.
void Bookshelf::UpdateHints() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    const bool kidDragged = house && house->IsKidBeingDragged();
    std::vector<const Slot*> places;
    if (kidDragged && !hints_.shown() && !slot.activeAnimal) places.push_back(&slot);
    hints_.Update(*this, HintAnchor(), kidDragged, renderer && renderer->isVisible(), places);
}
