/*
 * Runs the pram's two uses, a creature sleeping in it and an adult rocking it. Each use claims a
 * slot; its moves and animations then call back into the pram, which goes on or closes the slot
 * through `End`. `Interrupt` marks the slot: a sleeper's callbacks read the mark to pick the way
 * out, while a rocker is ended at once. Rocking is counted down in the animator's integer, one
 * step for each swing's end event, and a tap uses the same count.
 */
#include "items/stroller/Stroller.h"

#include <limits>

#include "creatures/GrownAnimal.h"
#include "creatures/animation/AnimationTrack.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "items/IHouseForItems.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
const bool kRegistered =
    Entry::Register<Stroller>(Stroller::ACTIVATE_SLEEP, &Stroller::ActivateSleep) &&
    Entry::Register<Stroller>(Stroller::ACTIVATE_SWING, &Stroller::ActivateSwing) &&
    engine::MethodRegistry<>::Register<Stroller>("OnAnimationLoopComplete", &Stroller::OnAnimationLoopComplete);
}  // namespace

int Stroller::TrackOf(const Slot& slot) const {
    // Compares addresses, not contents, so only an element of `sleepSlots` is found. The index
    // serves both as skeleton track and as rider number; a swing place gives -1, which tells `End`
    // there is no track to clear.
    for (std::size_t i = 0; i < sleepSlots.size(); ++i)
        if (&sleepSlots[i] == &slot) return static_cast<int>(i);
    return -1;
}

int Stroller::Loops() const { return animator ? animator->GetInteger(ANIMATION_LOOP_PARAM) : 0; }

void Stroller::SetLoops(int loops) {
    if (animator) animator->SetInteger(ANIMATION_LOOP_PARAM, loops);
}

// ---- Places ----

SleepSlot* Stroller::FreeSleepSlot(const GrownAnimal* animal, bool honourIntents) {
    if (!animal) return nullptr;
    for (SleepSlot& slot : sleepSlots)
        if (furniture::FreeFor(slot, animal, honourIntents) &&
            ((animal->IsAdult() && slot.canSleepAdult) || (animal->IsKid() && slot.canSleepKid)))
            return &slot;
    return nullptr;
}

GenericSlot* Stroller::FreeSwingSlot(const GrownAnimal* animal, bool honourIntents) {
    if (!animal || !animal->IsAdult()) return nullptr;
    bool kidSleeps = false;
    // Only a kid makes the pram worth rocking: a sleeping adult does not count, nor does a kid in
    // a place marked `birdOnly`.
    for (const SleepSlot& slot : sleepSlots)
        if (!slot.birdOnly && slot.activeAnimal && slot.activeAnimal->IsKid()) kidSleeps = true;
    return kidSleeps ? furniture::FirstFree(swingSlots, animal, honourIntents) : nullptr;
}

bool Stroller::CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) {
    if (target == ACTIVATE_SLEEP) return FreeSleepSlot(animal, checkIntent) != nullptr;
    if (target == ACTIVATE_SWING) return FreeSwingSlot(animal, checkIntent) != nullptr;
    return false;
}

void Stroller::DeclareIntent(GrownAnimal* animal, const std::string& target) {
    Slot* slot = nullptr;
    if (target == ACTIVATE_SLEEP) slot = FreeSleepSlot(animal, true);
    if (target == ACTIVATE_SWING) slot = FreeSwingSlot(animal, true);
    if (slot) slot->intendedAnimal = animal;
}

void Stroller::RemoveIntent(GrownAnimal* animal) {
    if (!animal) return;
    furniture::ClearIntents(sleepSlots, animal);
    furniture::ClearIntents(swingSlots, animal);
}

// ---- Sleeping ----

void Stroller::ActivateSleep(GrownAnimal* animal, Completion onComplete) {
    (void)kRegistered;
    if (!animal) return;
    SleepSlot* free = FreeSleepSlot(animal, false);
    if (!free) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    SleepSlot& slot = *free;
    slot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    const bool dragged = animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging;
    auto entered = furniture::WhileHeld(slot, [this, &slot](bool success) { SleepEntered(slot, success); });
    // Walking creatures jump in where `jumpIn` allows it, and dragged ones fall in where `dropIn`
    // does. Any other pairing skips the move: a dragged creature at a place with `jumpIn` alone
    // sleeps at once.
    if (slot.jumpIn && !dragged) {
        furniture::Jump(animal, furniture::SlotPoint(*this, slot), entered, furniture::JUMP_FROM_FLOOR,
                        slot.bone.empty() ? furniture::LAND_ON_FLOOR : furniture::LAND_ON_SOFA);
    } else if (slot.dropIn && dragged) {
        // The position handed over above is where the creature was being dragged, so the way out
        // is moved to a point 2.5 in front of the pram.
        slot.originalAnimalPos = furniture::InFront(*this, DROP_RETURN_DEPTH);
        animal->DropInto(furniture::SlotPoint(*this, slot), entered, DROP_SPEED);
    } else {
        Sleep(slot);
    }
}

void Stroller::SleepEntered(SleepSlot& slot, bool success) {
    if (success)
        Sleep(slot);
    else if (!slot.interruptIsInstant)
        Leave(slot);
    else
        FadeAndEnd(slot);
}

void Stroller::Sleep(SleepSlot& slot) {
    GrownAnimal* animal = slot.activeAnimal.get();
    riders_.Attach(static_cast<std::size_t>(TrackOf(slot)), animal->transform(), parentingTransform.get());
    animal->Sleep(slot.CalculateSleepTime(), [this, result = furniture::WhileHeld(slot, [this, &slot](bool success) {
                                                  // The sleeper comes off the basket first, so that
                                                  // the jump out does not start while it still rides
                                                  // along. Only an instant interruption skips `Leave`.
                                                  Detach(slot);
                                                  if (success || !slot.interruptIsInstant)
                                                      Leave(slot);
                                                  else
                                                      FadeAndEnd(slot);
                                              })](bool success, float) { result(success); });
}

void Stroller::Detach(SleepSlot& slot) {
    if (GrownAnimal* animal = slot.activeAnimal.get())
        riders_.Detach(static_cast<std::size_t>(TrackOf(slot)), animal->transform(), parentingTransform.get());
}

void Stroller::Leave(SleepSlot& slot) {
    // Without a jump there is nothing to wait for, and the end counts as a success even after an
    // interruption that was not instant.
    if (!slot.jumpIn) {
        End(slot, true);  // it stays in the pram
        return;
    }
    slot.activeAnimal->transform()->SetRotation(engine::Quat::identity());
    furniture::Jump(slot.activeAnimal.get(), slot.originalAnimalPos,
                    furniture::WhileHeld(slot, [this, &slot](bool success) { End(slot, success); }),
                    furniture::JUMP_FROM_SOFA, furniture::LAND_ON_FLOOR);
    furniture::FadeTrack(skeletonAnimation.get(), TrackOf(slot));
}

void Stroller::FadeAndEnd(SleepSlot& slot) {
    furniture::FadeTrack(skeletonAnimation.get(), TrackOf(slot));
    End(slot, false);
}

// ---- Rocking ----

void Stroller::ActivateSwing(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    GenericSlot* free = FreeSwingSlot(animal, false);
    if (!free) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    free->SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    pushes_ = 0;
    // The upper bound of the integer range is exclusive, hence the + 1: the result is 2, 3 or 4
    // swings.
    SetLoops(engine::Random::Range(MIN_SWINGS, MAX_SWINGS + 1));
    Push();
}

void Stroller::Push() {
    if (swingSlots.empty()) return;
    GenericSlot& first = swingSlots.front();
    GrownAnimal* animal = first.activeAnimal.get();
    if (!animal) return;
    ++pushes_;
    // The place may be in a later use when this animation reports its end; the number kept here
    // lets the callback notice that and do nothing.
    const int run = first.run;
    animal->PlayAnimation(PUSH_ANIMATION, false, AnimationTrack::TrackBody, [this, &first, run] {
        if (first.run != run || !first.activeAnimal) return;
        if (first.interruptIsInstant) {
            End(first, false);
            return;
        }
        // It waits at the pram for the swing, idling, so an interruption still reaches the pram.
        first.activeAnimal->IdleInPlace(true, std::numeric_limits<float>::max(), nullptr, false);
    });
}

void Stroller::OnAnimationLoopComplete() {
    GenericSlot* first = swingSlots.empty() ? nullptr : &swingSlots.front();
    if (first && first->interruptIsInstant) {
        SetLoops(0);
        return;
    }
    // Starting from 3, the swings end at 2, 1 and 0. The first two ends push again and the third
    // closes the place, so with the push from `ActivateSwing` there are three pushes for three
    // swings.
    const int loops = Loops();
    if (loops < 0) return;
    SetLoops(loops - 1);
    if (loops - 1 > 0)
        Push();
    else if (first)
        End(*first, true);
}

void Stroller::OnClickEnd(engine::Vec3) {
    if (!tapTravel.IsTap(maxDrag)) return;
    // A tap during rocking would overwrite the count of swings still to come, so it is ignored.
    if (!swingSlots.empty() && swingSlots.front().activeAnimal) return;
    SetLoops(1);
}

// ---- Ends ----

void Stroller::End(Slot& slot, bool success) {
    const int track = TrackOf(slot);
    if (track >= 0) furniture::ClearTrack(skeletonAnimation.get(), track);
    slot.Complete(success);
}

void Stroller::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    if (SleepSlot* sleep = furniture::Holding(sleepSlots, animal)) {
        // The flag must be set before the sleep or the jump reports its end, because those
        // callbacks read it to choose the way out. The place itself is not closed here.
        sleep->interruptIsInstant = instant;
        Detach(*sleep);
    } else if (GenericSlot* swing = furniture::Holding(swingSlots, animal)) {
        // Rocking has no way out to play, so `instant` makes no difference: the place closes as
        // failed, and a count of 0 stops further swings.
        swing->interruptIsInstant = true;
        if (!swingSlots.empty()) End(swingSlots.front(), false);
        SetLoops(0);
    }
    // Called even when the creature holds no place here, so that the interrupter gets its answer
    // in any case.
    if (callback) callback();
}

// ---- Drop hints ----

void Stroller::Update() { UpdateHints(); }

void Stroller::OnBecameInvisible() {
    if (hints_.shown()) hints_.Hide(HintAnchor());
}

void Stroller::UpdateHints() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    const bool wanted = house && house->IsKidBeingDragged() && house->DraggedAnimalsWantToSleep();
    std::vector<const Slot*> places;
    // The places are gathered only while the hints are not yet shown; after that the list handed
    // on is empty.
    if (wanted && !hints_.shown())
        for (const SleepSlot& slot : sleepSlots)
            if (!slot.activeAnimal) places.push_back(&slot);
    hints_.Update(*this, HintAnchor(), wanted, renderer && renderer->isVisible(), places);
}
