/*
 * Takes creatures through a stay on the bed as a chain of callbacks. An entry method picks a free
 * place and sets up its slot, the creature jumps or drops in, sleeps or bounces, may jump off
 * again, and End closes the stay. An index ties together a sleep slot, a jump slot and an
 * animation track, so both sides of a place must be free before it is entered. Interrupt only
 * marks the slot; the phase that then fails reads the mark to choose between leaving in an orderly
 * way and stopping at once. Drop hints and pillow taps run beside this and hold no slot.
 */
#include "items/bed/Bed.h"

#include <limits>
#include <memory>

#include "creatures/Adult.h"
#include "creatures/GrownAnimal.h"
#include "creatures/ISlotHints.h"
#include "creatures/Kid.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalParameters.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/touch/TouchInput.h"
#include "items/IHouseForItems.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
// Runs during static initialization and ties the entry and event names to methods. The && chain
// stops at the first Register that returns false, and the names after it would then stay
// unregistered.
const bool kRegistered = Entry::Register<Bed>(Bed::ACTIVATE_SLEEP, &Bed::ActivateSleep) &&
                         Entry::Register<Bed>(Bed::ACTIVATE_JUMP, &Bed::ActivateJump) &&
                         engine::MethodRegistry<>::Register<Bed>("BounceStartEvent", &Bed::BounceStartEvent) &&
                         engine::MethodRegistry<>::Register<Bed>("BounceLandingEvent", &Bed::BounceLandingEvent);

constexpr const char* JUMP_FROM_FLOOR = "F2-pet-jump-from floor";
constexpr const char* JUMP_FROM_SOFA = "F2-pet-jump-from-sofa";
constexpr const char* LAND_ON_SOFA = "F2-pet-land-on-sofa";
constexpr const char* LAND_ON_FLOOR = "F2-pet-land-on-floor";

// Draws a new length for each sleep: a base time of 100 gives something between 80 and 120.
// Without an AnimalManager the base comes from default parameters, so a bed still works in a scene
// that has none.
float SleepTimeOf(const std::string& key) {
    const int base = AnimalManager::Instance ? AnimalManager::Instance->animalParameters.GetSleepTime(key)
                                             : AnimalParameters().GetSleepTime(key);
    return static_cast<float>(base) * engine::Random::Range(0.8f, 1.2f);
}
}  // namespace

void Bed::Start() {
    (void)kRegistered;
    if (!hintTransform) hintTransform = transform();
}

// ---- Places ----

JumpSlot* Bed::JumpSlotAt(int index) {
    // Null means that the place has no jump side, which is allowed: a bed may have fewer jump
    // slots than sleep slots. Callers must test for it.
    return index >= 0 && index < static_cast<int>(jumpSlots.size()) ? &jumpSlots[static_cast<std::size_t>(index)] : nullptr;
}
const JumpSlot* Bed::JumpSlotAt(int index) const {
    return index >= 0 && index < static_cast<int>(jumpSlots.size()) ? &jumpSlots[static_cast<std::size_t>(index)] : nullptr;
}

// A reservation blocks others but not its owner, so a creature that declared its intent still
// finds its own place. With checkIntent false, reservations are ignored.
bool Bed::Honours(const Slot& slot, GrownAnimal* animal, bool checkIntent) {
    return !checkIntent || !slot.intendedAnimal || slot.intendedAnimal.get() == animal;
}

// A creature bouncing in jump slot i blocks sleep slot i and the other way round, since both stand
// for the same spot and share a track. An index outside the sleep slots is never free.
bool Bed::IsPlaceFree(int index) const {
    if (index < 0 || index >= static_cast<int>(sleepSlots.size())) return false;
    const JumpSlot* jump = JumpSlotAt(index);
    return HoldsNobody(sleepSlots[static_cast<std::size_t>(index)]) && (!jump || HoldsNobody(*jump));
}

int Bed::FirstFreePlace(GrownAnimal* animal, bool honourIntents) const {
    for (int i = 0; i < static_cast<int>(sleepSlots.size()); ++i) {
        if (!IsPlaceFree(i)) continue;
        const JumpSlot* jump = JumpSlotAt(i);
        if (!Honours(sleepSlots[static_cast<std::size_t>(i)], animal, honourIntents)) continue;
        if (jump && !Honours(*jump, animal, honourIntents)) continue;
        return i;
    }
    return -1;
}

// Reservations play no part here. The test for best < 0 takes the first free place whatever its
// distance, and the strict comparison after it keeps the lower index on a tie.
int Bed::NearestFreePlace(engine::Vec3 position) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < static_cast<int>(sleepSlots.size()); ++i) {
        if (!IsPlaceFree(i)) continue;
        const float distance = (SlotPoint(sleepSlots[static_cast<std::size_t>(i)]) - position).Magnitude();
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// The offset is added in world units and is not multiplied by the bed's scale. A slot without a
// bone, or whose bone is not found, starts from the bed itself: a bed at x 4 with offset 1.5 gives
// x 5.5.
engine::Vec3 Bed::SlotPoint(const Slot& slot) const {
    engine::Vec3 point = transform()->position();
    if (!slot.bone.empty() && skeletonAnimation)
        if (auto bone = skeletonAnimation->BoneWorldPosition(slot.bone)) point = *bone;
    return point + slot.positionOffset;
}

// ---- Availability and intents ----

bool Bed::CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) {
    if (!animal) return false;
    const bool adult = animal->IsAdult(), kid = animal->IsKid();
    for (int i = 0; i < static_cast<int>(sleepSlots.size()); ++i) {
        const SleepSlot& sleep = sleepSlots[static_cast<std::size_t>(i)];
        const JumpSlot* jump = JumpSlotAt(i);
        // An adult needs both sides of the same place: if someone bounces at place 0, its empty
        // sleep slot does not count, and the search goes on to place 1.
        if (target == ACTIVATE_SLEEP && adult) {
            if (HoldsNobody(sleep) && sleep.canSleepAdult && Honours(sleep, animal, checkIntent) &&
                (!jump || (HoldsNobody(*jump) && Honours(*jump, animal, checkIntent))))
                return true;
        } else if (target == ACTIVATE_SLEEP && kid) {
            // Kids do not look at the jump side.
            if (HoldsNobody(sleep) && sleep.canSleepKid && Honours(sleep, animal, checkIntent)) return true;
        }
    }
    // The mirror of the adult sleep test, led by the jump slots. A jump slot with no sleep slot at
    // its index is judged on its own.
    if (target == ACTIVATE_JUMP && adult)
        for (int i = 0; i < static_cast<int>(jumpSlots.size()); ++i) {
            const JumpSlot& jump = jumpSlots[static_cast<std::size_t>(i)];
            const SleepSlot* sleep = i < static_cast<int>(sleepSlots.size()) ? &sleepSlots[static_cast<std::size_t>(i)] : nullptr;
            if (HoldsNobody(jump) && jump.canJumpAdult && Honours(jump, animal, checkIntent) &&
                (!sleep || (HoldsNobody(*sleep) && Honours(*sleep, animal, checkIntent))))
                return true;
        }
    return false;
}

// Marks the sleep side only. That is enough to hold the whole place, because FirstFreePlace checks
// the marks of both sides when it honours intents. When no place is free, nothing is marked.
void Bed::DeclareIntent(GrownAnimal* animal, const std::string&) {
    const int place = FirstFreePlace(animal, true);
    if (place >= 0) sleepSlots[static_cast<std::size_t>(place)].intendedAnimal = animal;
}

void Bed::RemoveIntent(GrownAnimal* animal) {
    for (SleepSlot& slot : sleepSlots)
        if (slot.intendedAnimal.get() == animal) slot.intendedAnimal = nullptr;
    for (JumpSlot& slot : jumpSlots)
        if (slot.intendedAnimal.get() == animal) slot.intendedAnimal = nullptr;
}

// Gives the x distance from the bed to the place that DeclareIntent would choose, so both must
// search in the same way. With the bed at x 4, a bone at x 5.2 and an offset of 0.3, the result is
// 1.5. No free place gives 0, the bed's own position.
std::pair<float, float> Bed::GetSlotPositionOffset(GrownAnimal* animal, const std::string&) {
    const int place = FirstFreePlace(animal, true);
    if (place < 0) return {0, 0};
    const SleepSlot& slot = sleepSlots[static_cast<std::size_t>(place)];
    if (slot.bone.empty()) return {slot.positionOffset.x, 0};
    // The walk ends below the slot's point: the bone's x relative to the bed, plus the offset.
    return {SlotPoint(slot).x - transform()->position().x, 0};
}

// ---- Interruptions ----

void Bed::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    Slot* found = nullptr;
    for (SleepSlot& slot : sleepSlots)
        if (!found && animal && slot.activeAnimal.get() == animal) found = &slot;
    for (JumpSlot& slot : jumpSlots)
        if (!found && animal && slot.activeAnimal.get() == animal) found = &slot;
    if (!found) {
        platform::Log::Warning("Bed - The given Animal is not active inside a Slot.");
        platform::Log::Error("Bed - Interrupt - Given Animal(" +
                             (animal ? animal->gameObject()->name() : std::string("null")) +
                             ") not found in slots while trying to Interrupt.");
        // The caller waits for this answer; nothing of the bed holds the creature.
        if (callback) callback();
        return;
    }
    // Stored before the callback runs: if the callback makes the creature's jump, sleep or bounce
    // fail, the failing phase already reads the right value.
    found->interruptIsInstant = instant;
    if (callback) callback();
}

// Works through the creatures and leaves the slots' marks alone. The callback runs once after the
// requests have been made, even if no slot was occupied or the target matches neither action.
void Bed::InterruptAll(bool, const std::string& target, Callback callback) {
    auto interruptAll = [](auto& slots) {
        for (auto& slot : slots)
            if (GrownAnimal* animal = slot.activeAnimal.get()) animal->GetInterrupted(false, nullptr);
    };
    if (target == ACTIVATE_SLEEP) interruptAll(sleepSlots);
    if (target == ACTIVATE_JUMP) interruptAll(jumpSlots);
    if (callback) callback();
}

// ---- Tracks ----

int Bed::TrackOf(const Slot& slot) const {
    // Compares addresses, so the slot must be the element inside the bed's own vector; a copy
    // gives -1. Sleep slot 1 and jump slot 1 both give track 1, which works because IsPlaceFree
    // lets one creature into a place at a time.
    for (std::size_t i = 0; i < sleepSlots.size(); ++i)
        if (&sleepSlots[i] == &slot) return static_cast<int>(i);
    for (std::size_t i = 0; i < jumpSlots.size(); ++i)
        if (&jumpSlots[i] == &slot) return static_cast<int>(i);
    return -1;
}

void Bed::ShowSlotAnimation(const Slot& slot) {
    const int track = TrackOf(slot);
    if (!skeletonAnimation || track < 0 || slot.animationName.empty()) return;
    engine::AnimationState* state = skeletonAnimation->state();
    // The empty entry has to be queued ahead of the looped one, so that the slot's animation
    // follows it on the track.
    state->AddEmptyAnimation(track, 0, 0);
    state->AddAnimation(track, slot.animationName, true, 0);
}

void Bed::FadeTrack(const Slot& slot) {
    const int track = TrackOf(slot);
    if (!skeletonAnimation || track < 0) return;
    engine::AnimationState* state = skeletonAnimation->state();
    // The delay counts from the start of the current entry, so its elapsed time is added: after 3
    // seconds on the track the delay is 3.5, which starts the half-second fade half a second from
    // now. An idle track needs no fade.
    if (auto current = state->GetCurrent(track))
        state->AddEmptyAnimation(track, 0.5f, static_cast<float>(current->trackTime()) + 0.5f);
}

// Every stay that has set up a slot finishes here, whether it succeeded or not. The track is
// emptied before Complete reports the result, so the place's animation is gone by then.
void Bed::End(Slot& slot, bool success) {
    const int track = TrackOf(slot);
    if (skeletonAnimation && track >= 0) skeletonAnimation->state()->SetEmptyAnimation(track, 0);
    slot.Complete(success);
}

// ---- Sleeping ----

void Bed::ActivateSleep(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    // The nearest place is measured from where the creature is now, so a dragged one gets the
    // place closest to where it was let go.
    const int place = NearestFreePlace(animal->transform()->position());
    if (place < 0) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    SleepSlot& slot = sleepSlots[static_cast<std::size_t>(place)];
    slot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    const bool dragged = animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging;
    // There are three ways in: an undragged creature jumps if the slot has jumpIn, a dragged one
    // drops if it has dropIn, and otherwise it falls asleep where it is. A dragged creature never
    // takes the jump, even when dropIn is off.
    if (slot.jumpIn && !dragged) {
        const bool onBone = !slot.bone.empty();
        // The callbacks keep a reference to the slot, so sleepSlots must not grow, shrink or be
        // reordered until End has run. The same holds for jumpSlots while a creature bounces.
        animal->Jump(SlotPoint(slot), -1, -1, false, JumpLandingType::Instant,
                     [this, &slot](bool success) { SleepPhase1Confirm(slot, success); },
                     onBone ? Callback([this, &slot] { ShowSlotAnimation(slot); }) : Callback(), JUMP_FROM_FLOOR,
                     onBone ? LAND_ON_SOFA : LAND_ON_FLOOR);
        return;
    }
    if (!slot.dropIn || !dragged) {
        SleepPhase2(slot);
        return;
    }
    // A dragged creature was held in the air, so that position is no place to return to. JumpOff
    // gets a floor point in front of the bed instead: a bed at z 10 gives z 7.5, with the height
    // taken from the floor at that depth.
    const engine::Vec3 bed = transform()->position();
    const float z = bed.z - DROP_RETURN_DEPTH;
    const float floorY = housefloor::LiveFloorYFromZ(z);
    slot.originalAnimalPos = {bed.x, floorY, z};
    animal->DropInto(SlotPoint(slot), [this, &slot](bool success) {
        ShowSlotAnimation(slot);
        SleepPhase1Confirm(slot, success);
    }, DROP_SPEED);
}

// A failed entry that is not instant still goes through phase 3, so the creature can jump back to
// its starting point. An instant one ends on the spot with no jump.
void Bed::SleepPhase1Confirm(SleepSlot& slot, bool success) {
    if (success) {
        SleepPhase2(slot);
    } else if (!slot.interruptIsInstant) {
        SleepPhase3(slot);
    } else {
        FadeTrack(slot);
        End(slot, false);
    }
}

// The creature is fetched anew from the slot because it may have gone since the last phase; the
// slot is then closed as failed.
void Bed::SleepPhase2(SleepSlot& slot) {
    GrownAnimal* animal = slot.activeAnimal.get();
    if (!animal) {
        End(slot, false);
        return;
    }
    animal->Sleep(SleepTimeOf(animal->animalKey), [this, &slot](bool success, float) {
        if (success || !slot.interruptIsInstant) {
            SleepPhase3(slot);
            return;
        }
        FadeTrack(slot);
        End(slot, false);
    });
}

// The way the sleep ended is not passed on. Without jumpIn the stay reports success, even after an
// interruption that was not instant; with it, the result is that of the jump off the bed.
void Bed::SleepPhase3(SleepSlot& slot) {
    if (!slot.jumpIn) {
        End(slot, true);
        return;
    }
    JumpOff(slot);
}

void Bed::JumpOff(Slot& slot) {
    GrownAnimal* animal = slot.activeAnimal.get();
    if (!animal) {
        End(slot, false);
        return;
    }
    animal->Jump(slot.originalAnimalPos, -1, -1, false, JumpLandingType::Instant,
                 [this, &slot](bool success) { End(slot, success); }, nullptr, JUMP_FROM_SOFA, LAND_ON_FLOOR);
    // Queued after the jump has been started, so the bed's animation fades during the flight
    // instead of before it.
    FadeTrack(slot);
}

// ---- Bouncing ----

void Bed::ActivateJump(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    // Takes the lowest free place, not the nearest, and ignores reservations. That place may lack
    // a jump slot, as place 1 does on a bed with two sleep slots and one jump slot; the creature
    // is then interrupted.
    const int place = FirstFreePlace(animal, false);
    JumpSlot* slotPtr = JumpSlotAt(place);
    if (place < 0 || !slotPtr) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    JumpSlot& slot = *slotPtr;
    slot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    if (!slot.jumpIn) {
        BounceTimes(slot, 5);
        return;
    }
    const bool onBone = !slot.bone.empty();
    animal->Jump(SlotPoint(slot), -1, -1, false, JumpLandingType::Instant,
                 [this, &slot](bool success) {
                     if (success) {
                         // The upper bound is excluded, so this draws 3, 4, 5 or 6 bounces.
                         BounceTimes(slot, engine::Random::Range(3, 7));
                     } else if (!slot.interruptIsInstant) {
                         EndBouncing(slot);
                     } else {
                         FadeTrack(slot);
                         End(slot, false);
                     }
                 },
                 onBone ? Callback([this, &slot] { ShowSlotAnimation(slot); }) : Callback(), JUMP_FROM_FLOOR,
                 onBone ? LAND_ON_SOFA : LAND_ON_FLOOR);
}

void Bed::BounceTimes(JumpSlot& slot, int count) {
    GrownAnimal* animal = slot.activeAnimal.get();
    if (!animal) {
        End(slot, false);
        return;
    }
    // Shared because the start callback may be copied and all copies must advance one counter.
    // With count 3 it runs 1, 2, 3 and lets three starts through; at 4 any further start is
    // ignored.
    auto starts = std::make_shared<int>(1);
    const int track = TrackOf(slot);
    SoundManager::MixerGroup group = nullptr;
    if (SoundManager::Instance && SoundManager::Instance->mainMixer)
        group = SoundManager::Instance->mainMixer->FindGroup("SFX");
    auto playAtAnimal = [group](GrownAnimal* at, const char* name) {
        if (!at) return;
        SoundItem item(name, group);
        SoundManager::Play(at->transform()->position(), &item, false, nullptr, SoundManager::NO_BPM, true);
    };
    playAtAnimal(animal, "PetJumpFromSofa");
    if (skeletonAnimation && track >= 0) skeletonAnimation->state()->AddEmptyAnimation(track, 0.1f, 0);
    // The later callbacks reach the creature through this reference, and playAtAnimal stays silent
    // if it has become empty.
    engine::Ref<GrownAnimal> who = animal;
    animal->Bounce(
        count, 1, 2,
        [this, &slot](bool success) {
            if (!success && slot.interruptIsInstant) {
                FadeTrack(slot);
                End(slot, false);
                return;
            }
            EndBouncing(slot);
        },
        0.2f,
        [this, &slot, starts, count, track, who, playAtAnimal] {
            if (*starts > count) return;
            ++*starts;
            if (skeletonAnimation && track >= 0 && !slot.jumpAnimationName.empty())
                skeletonAnimation->state()->SetAnimation(track, slot.jumpAnimationName, false);
            playAtAnimal(who.get(), "PetJumpFromSofa");
        },
        [this, &slot, track, who, playAtAnimal] {
            // Each landing brings back the looped animation of a creature resting on the place,
            // until the next start replaces it with the jump animation.
            if (skeletonAnimation && track >= 0 && !slot.animationName.empty())
                skeletonAnimation->state()->SetAnimation(track, slot.animationName, true);
            playAtAnimal(who.get(), "PetLandOnSofa");
        });
}

void Bed::EndBouncing(JumpSlot& slot) {
    if (!slot.jumpIn) {
        End(slot, true);
        return;
    }
    JumpOff(slot);
}

// ---- Drop hints ----

void Bed::Update() { UpdateHints(); }

void Bed::OnBecameVisible() { UpdateHints(); }

void Bed::OnBecameInvisible() {
    if (hintsShown) HideHintsNow();
}

// Acts only when the wish to sleep changes against hintsShown, so the places are examined once per
// showing and not on every frame.
void Bed::UpdateHints() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    const bool wantSleep = house && house->IsFluffinBeingDragged() && house->DraggedAnimalsWantToSleep();
    if (wantSleep && !hintsShown && renderer && renderer->isVisible()) {
        ShowHints();
    } else if (!wantSleep && hintsShown) {
        HideHintsNow();
    }
}

void Bed::ShowHints() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    for (const SleepSlot& slot : sleepSlots) {
        if (slot.activeAnimal || !slot.dropIn) continue;
        bool jumpTaken = false;
        // The jump side is matched by ID here, not by index, so both slots of a place must carry
        // the same ID.
        for (const JumpSlot& jump : jumpSlots)
            if (jump.ID == slot.ID && jump.activeAnimal) jumpTaken = true;
        if (jumpTaken) continue;
        const bool fits = house && ((house->IsAdultBeingDragged() && slot.canSleepAdult) ||
                                    (house->IsKidBeingDragged() && slot.canSleepKid));
        if (!fits) continue;
        engine::Transform* anchor = hintTransform ? hintTransform.get() : transform();
        if (ISlotHints* hints = engine::Service<ISlotHints>::Get()) hints->ShowHint(anchor, &slot, skeletonAnimation.get());
    }
    // Set even when no place fitted; otherwise the search would be repeated on every update of the
    // drag.
    hintsShown = true;
}

void Bed::HideHintsNow() {
    // Must resolve to the same anchor that ShowHints used, because the hints are hidden by anchor.
    engine::Transform* anchor = hintTransform ? hintTransform.get() : transform();
    if (ISlotHints* hints = engine::Service<ISlotHints>::Get()) hints->HideHints(anchor);
    hintsShown = false;
}

// ---- Tap ----

void Bed::OnClickStart(engine::Vec3 touchPos) {
    tapTravel.Start(touchPos);
}

void Bed::OnClickContinue(engine::Vec3 touchPos) {
    tapTravel.Continue(touchPos, maxDrag);
}

void Bed::OnClickEnd(engine::Vec3) {
    // The pillowCount test also keeps the draw below from getting an empty range. With three
    // pillows it yields Click_0 to Click_2, names that must match the triggers of the bed's
    // animator.
    if (!tapTravel.IsTap(maxDrag) || clickAnimType != ClickAnimationType::PILLOW_BOUNCES || pillowCount <= 0) return;
    if (animator) animator->SetTrigger("Click_" + std::to_string(engine::Random::Range(0, pillowCount)));
}

// Called by name from the pillow states' events, so renaming either method means changing its
// registration and the event names too.
void Bed::BounceStartEvent() { SoundManager::Play(transform()->position(), &jumpSound, false, nullptr, SoundManager::NO_BPM, true); }
void Bed::BounceLandingEvent() { SoundManager::Play(transform()->position(), &landingSound, false, nullptr, SoundManager::NO_BPM, true); }
