/*
 * Runs three kinds of stay on one piece of furniture: sleeping on it, hiding in it and hiding
 * behind it. An activation picks an open slot, takes it with TakePlace, brings the creature in
 * with GetIn and passes control through callbacks until End completes the slot. Interrupt marks
 * the slot's current run, and the callbacks then choose between ending on the spot and jumping off
 * first; two waits that would not report back are ended by Interrupt itself. Callbacks and marks
 * hold addresses of slots, so the slot vectors must not be resized while a stay is running.
 */
#include "items/bench/BenchHall.h"

#include <algorithm>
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
#include "items/IHouseForItems.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
// The registered names are the same constants that CheckAvailability and DeclareIntent compare
// with, so a target string selects both the check and the method.
const bool kRegistered = Entry::Register<BenchHall>(BenchHall::ACTIVATE_SLEEP, &BenchHall::ActivateSleep) &&
                         Entry::Register<BenchHall>(BenchHall::ACTIVATE_HIDE_INSIDE, &BenchHall::ActivateHideInside) &&
                         Entry::Register<BenchHall>(BenchHall::ACTIVATE_HIDE_BEHIND, &BenchHall::ActivateHideBehind);

/// Held by a creature, or (with `checkIntent`) reserved by another one.
bool TakenFor(const Slot& slot, const GrownAnimal* animal, bool checkIntent) {
    return !furniture::FreeFor(slot, animal, checkIntent);
}
template <class SlotType>
bool AnyTakenFor(const std::vector<SlotType>& slots, const GrownAnimal* animal, bool checkIntent) {
    // An empty list counts as not taken, so a bench without places inside does not block its
    // seats.
    return std::any_of(slots.begin(), slots.end(), [&](const SlotType& s) { return TakenFor(s, animal, checkIntent); });
}
}  // namespace

// Gives 3.2 to 4.8 seconds: 4 times 0.8 up to 4 times 1.2.
float BenchHall::DrawHideTime() { return TIME_HIDE_BASE * engine::Random::Range(0.8f, 1.2f); }

// ---- Availability and intents ----

SleepSlot* BenchHall::AvailableSeat(const GrownAnimal* animal, bool checkIntent) {
    // One creature inside closes all the seats, not just the one above it. With checkIntent a
    // reservation made there by another creature is enough to close them.
    if (!animal || AnyTakenFor(hideInsideSlots, animal, checkIntent)) return nullptr;
    return furniture::FirstFree(sleepSlots, animal, checkIntent);
}

GenericSlot* BenchHall::AvailableInside(const GrownAnimal* animal, bool checkIntent) {
    // The mirror of AvailableSeat: a single sleeper closes every place inside.
    if (!animal || AnyTakenFor(sleepSlots, animal, checkIntent)) return nullptr;
    return furniture::FirstFree(hideInsideSlots, animal, checkIntent);
}

// Places are matched by index with the seats and the places inside. Where one of those lists is
// shorter there is nothing to test: with two seats, place 2 behind depends on no seat. A
// reservation of the place inside does not count here, whereas one of the seat does when
// checkIntent is set.
GenericSlot* BenchHall::AvailableBehind(const GrownAnimal* animal, bool checkIntent) {
    if (!animal) return nullptr;
    for (std::size_t i = 0; i < hideBehindSlots.size(); ++i) {
        if (i < sleepSlots.size() && TakenFor(sleepSlots[i], animal, checkIntent)) continue;
        if (i < hideInsideSlots.size() && hideInsideSlots[i].activeAnimal) continue;
        if (furniture::FreeFor(hideBehindSlots[i], animal, checkIntent)) return &hideBehindSlots[i];
    }
    return nullptr;
}

bool BenchHall::CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) {
    if (target == ACTIVATE_SLEEP) return AvailableSeat(animal, checkIntent) != nullptr;
    if (target == ACTIVATE_HIDE_INSIDE) return AvailableInside(animal, checkIntent) != nullptr;
    if (target == ACTIVATE_HIDE_BEHIND) return AvailableBehind(animal, checkIntent) != nullptr;
    // An unknown target is unavailable, so a misspelt action name is refused instead of falling
    // back to some slot.
    return false;
}

// The search respects reservations, so one creature cannot overwrite another's. When nothing is
// open no slot is marked and the caller is not told.
void BenchHall::DeclareIntent(GrownAnimal* animal, const std::string& target) {
    Slot* slot = nullptr;
    if (target == ACTIVATE_SLEEP) slot = AvailableSeat(animal, true);
    if (target == ACTIVATE_HIDE_INSIDE) slot = AvailableInside(animal, true);
    if (target == ACTIVATE_HIDE_BEHIND) slot = AvailableBehind(animal, true);
    if (slot) slot->intendedAnimal = animal;
}

void BenchHall::RemoveIntent(GrownAnimal* animal) {
    if (!animal) return;
    furniture::ClearIntents(sleepSlots, animal);
    furniture::ClearIntents(hideInsideSlots, animal);
    furniture::ClearIntents(hideBehindSlots, animal);
}

// An x distance from the bench to the first open seat: with the bench at x = 10 and the seat's
// point at 11.5 the result is 1.5. Without an open seat it is zero, which is the bench's own x.
std::pair<float, float> BenchHall::GetSlotPositionOffset(GrownAnimal* animal, const std::string&) {
    const SleepSlot* seat = AvailableSeat(animal, true);
    if (!seat) return {0, 0};
    // The walk ends below the point the creature then jumps to.
    return {furniture::SlotPoint(*this, *seat).x - transform()->position().x, 0};
}

// ---- Interruptions ----

bool BenchHall::Interrupted(const Slot& slot) const {
    // The run number is part of the mark, so a mark set in an earlier stay does not match the next
    // stay in the same slot.
    return std::find(interrupted_.begin(), interrupted_.end(), std::make_pair(&slot, slot.run)) != interrupted_.end();
}

// Marks the stay and, apart from the two cases below, leaves the way out to the callback of the
// step in progress. The callback given here runs on every path, and it can run while the creature
// is still jumping off, so it does not mean that the slot is empty.
void BenchHall::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    Slot* slot = furniture::Holding(sleepSlots, animal);
    if (!slot) slot = furniture::Holding(hideInsideSlots, animal);
    GenericSlot* behind = slot ? nullptr : furniture::Holding(hideBehindSlots, animal);
    if (behind) slot = behind;
    if (!slot) {
        platform::Log::Warning("BenchHall - Interrupt - the creature is in no place of the bench");
        if (callback) callback();
        return;
    }
    // Set before anything can end the stay, since the callbacks read it to decide whether the
    // creature jumps off or stops where it is.
    slot->interruptIsInstant = instant;
    interrupted_.emplace_back(slot, slot->run);
    // Lifting the lid to hide inside: an instant end stops the lift, whose own end never comes.
    if (!behind && instant && animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Animating &&
        furniture::Holding(hideInsideSlots, animal)) {
        SetLid(false);
        End(*slot, false);
    }
    // Waiting behind the bench, the creature only idles: the bench ends that wait itself.
    if (behind && animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Idle) {
        // A gentle interruption still jumps off, and the slot stays held until the landing.
        // BehindWait does nothing on failure, so this is the one way out in that case.
        if (instant)
            End(*behind, false);
        else
            JumpOff(*behind, [this, behind](bool) { End(*behind, false); });
    }
    if (callback) callback();
}

// The shared last step of every stay. It drops all marks of the slot, whatever their run, so the
// list does not grow. The front is refreshed after Complete because it depends on who still
// occupies the slots.
void BenchHall::End(Slot& slot, bool success) {
    std::erase_if(interrupted_, [&slot](const auto& mark) { return mark.first == &slot; });
    slot.Complete(success);
    UpdateFront();
}

// The mark is looked up while the argument is built, before End erases it. Looking after End would
// report every interrupted stay as a success.
void BenchHall::Finish(Slot& slot) {
    // Whatever the last jump did; an interrupted stay has not run to its end.
    End(slot, !Interrupted(slot));
}

// ---- The way in and out ----

bool BenchHall::TakePlace(Slot& slot, GrownAnimal* animal, Completion onComplete) {
    slot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    return true;
}

// Chooses between three ways in: a dragged creature flies from the finger, a slot with jumpIn is
// jumped into, and otherwise the creature counts as being there already. The callback goes through
// WhileHeld, which ties it to the current holder of the slot.
void BenchHall::GetIn(Slot& slot, GrownAnimal* animal, std::function<void(bool)> landed) {
    auto result = furniture::WhileHeld(slot, std::move(landed));
    const engine::Vec3 point = transform()->position() + slot.positionOffset;
    if (animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging) {
        // Dropped by a finger: it flies into the place, and gets off in front of the bench.
        slot.originalAnimalPos = furniture::InFront(*this, DROP_RETURN_DEPTH);
        animal->DropInto(point, result, DROP_SPEED);
    } else if (slot.jumpIn) {
        furniture::Jump(animal, point, result, furniture::JUMP_FROM_FLOOR, furniture::LAND_ON_FLOOR);
    } else {
        // Nothing moves here, so the next phase starts inside this very call, before GetIn has
        // returned.
        result(true);
    }
    UpdateFront();
}

// Without an occupant nothing happens and the callback is not called, so code that must run in any
// case cannot be placed in it.
void BenchHall::JumpOff(Slot& slot, std::function<void(bool)> landed) {
    GrownAnimal* animal = slot.activeAnimal.get();
    if (!animal) return;
    furniture::Jump(animal, slot.originalAnimalPos, furniture::WhileHeld(slot, std::move(landed)),
                    furniture::JUMP_FROM_FLOOR, furniture::LAND_ON_FLOOR);
}

// A bench without an animator works all the same, just with no lid movement.
void BenchHall::SetLid(bool open) {
    if (animator) animator->SetBool("Open", open);
}

// Looks at all the hiding places again instead of trusting the caller, since one creature may
// leave while another is still hidden. Order 1 covers creatures, which sort at 0, and -5 puts the
// front behind them. Sleepers are left out because they lie on top and must stay visible.
void BenchHall::UpdateFront() {
    if (!frontRenderer) return;
    bool hiding = false;
    for (const GenericSlot& slot : hideInsideSlots) hiding |= static_cast<bool>(slot.activeAnimal);
    for (const GenericSlot& slot : hideBehindSlots) hiding |= static_cast<bool>(slot.activeAnimal);
    frontRenderer->SetSortingOrder(hiding ? FRONT_HIDING_ORDER : FRONT_ORDER);
}

// ---- Sleeping ----

void BenchHall::ActivateSleep(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    // Reservations are ignored from here on: what counts at activation is who holds the places
    // now.
    SleepSlot* seat = AvailableSeat(animal, false);
    if (!seat) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    SleepSlot& slot = *seat;
    TakePlace(slot, animal, std::move(onComplete));
    // Success leads on to the sleep. An instant interruption ends the stay without a jump, and a
    // gentle one sends the creature back first, with Finish reporting the failure through the
    // mark.
    GetIn(slot, animal, [this, &slot](bool success) {
        if (success)
            SleepPhase2(slot);
        else if (slot.interruptIsInstant)
            End(slot, false);
        else
            JumpOff(slot, [this, &slot](bool) { Finish(slot); });
    });
}

// A sleep that ran out and one interrupted gently both leave by the same jump, and Finish tells
// them apart. The small outer lambda drops the second value that Sleep reports.
void BenchHall::SleepPhase2(SleepSlot& slot) {
    const float time = slot.CalculateSleepTime();
    slot.activeAnimal->Sleep(time, [result = furniture::WhileHeld(slot, [this, &slot](bool success) {
                                 if (!success && slot.interruptIsInstant)
                                     End(slot, false);
                                 else
                                     JumpOff(slot, [this, &slot](bool) { Finish(slot); });
                             })](bool success, float) { result(success); });
}

// ---- Hiding inside ----

void BenchHall::ActivateHideInside(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    GenericSlot* inside = AvailableInside(animal, false);
    if (!inside) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    GenericSlot& slot = *inside;
    TakePlace(slot, animal, std::move(onComplete));
    if (animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging) {
        // Dropped onto the bench: the lid opens and it flies straight in.
        SetLid(true);
        // No lifting animation is played on this path, as the creature is already in the air. The
        // lid closes later, in Hidden or at the end of InsidePhase3.
        GetIn(slot, animal, [this, &slot](bool success) {
            if (success) Hidden(slot);
            else if (slot.interruptIsInstant) End(slot, false);
            else InsidePhase3(slot);
        });
        return;
    }
    SetLid(true);
    // Remembered because the animation's end may arrive after Interrupt has closed this stay and
    // the slot has a new one. The comparison then drops the late call.
    const int run = slot.run;
    animal->PlayAnimation(PICK_UP_ANIMATION, false, AnimationTrack::TrackBody, [this, &slot, run] {
        if (slot.run != run || !slot.activeAnimal) return;
        if (Interrupted(slot)) {
            // Pulled away while lifting the lid: it never got in.
            SetLid(false);
            // The creature is still on the floor at this point, so the stay ends without a jump.
            End(slot, false);
            return;
        }
        InsidePhase2(slot);
    });
}

void BenchHall::InsidePhase2(GenericSlot& slot) {
    GetIn(slot, slot.activeAnimal.get(), [this, &slot](bool success) {
        if (success)
            Hidden(slot);
        else if (slot.interruptIsInstant) {
            // Hidden was not reached and InsidePhase3 will not run, so the lid has to be closed
            // here.
            SetLid(false);
            End(slot, false);
        } else
            InsidePhase3(slot);
    });
}

// The lid shuts over the creature, which spends the hide in the same Sleep call that a seat uses,
// but with the drawn hide time. An instant end needs no lid change, as the lid is already down.
void BenchHall::Hidden(GenericSlot& slot) {
    SetLid(false);
    slot.activeAnimal->Sleep(DrawHideTime(), [result = furniture::WhileHeld(slot, [this, &slot](bool success) {
                                 if (!success && slot.interruptIsInstant)
                                     End(slot, false);
                                 else
                                     InsidePhase3(slot);
                             })](bool success, float) { result(success); });
}

// The common way out for a hide that ran its time and for a gentle interruption. The lid stays
// open until the jump has landed, so that the creature does not pass through a closed one.
void BenchHall::InsidePhase3(GenericSlot& slot) {
    SetLid(true);
    JumpOff(slot, [this, &slot](bool) {
        SetLid(false);
        Finish(slot);
    });
}

// ---- Hiding behind ----

void BenchHall::ActivateHideBehind(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    GenericSlot* behind = AvailableBehind(animal, false);
    if (!behind) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    GenericSlot& slot = *behind;
    // A full set-up: a mark or reservation left from an earlier hide must not end this one.
    TakePlace(slot, animal, std::move(onComplete));
    // The same three outcomes as for a seat, with no lid involved. While the creature is still on
    // its way in, an interruption is settled here and not in Interrupt.
    GetIn(slot, animal, [this, &slot](bool success) {
        if (success)
            BehindWait(slot);
        else if (slot.interruptIsInstant)
            End(slot, false);
        else
            JumpOff(slot, [this, &slot](bool) { Finish(slot); });
    });
}

void BenchHall::BehindWait(GenericSlot& slot) {
    // It idles where it hides, so an interruption reaches the bench, which ends the wait.
    slot.activeAnimal->IdleInPlace(true, DrawHideTime(), furniture::WhileHeld(slot, [this, &slot](bool success) {
        if (!success) return;  // replaced by the interruption's own way out
        // Reached when the idle time ran out, so Finish reports success unless a mark was set in
        // the meantime.
        JumpOff(slot, [this, &slot](bool) { Finish(slot); });
    }), false);
}

// ---- Drop hints ----

void BenchHall::Update() { UpdateHints(); }

void BenchHall::OnBecameInvisible() {
    if (hints_.shown()) hints_.Hide(HintAnchor());
}

// Empty seats are gathered just while the hints are still hidden, so the list is made at the start
// of a drag and not in each frame of it. Without a house service nothing counts as dragged. Places
// for hiding get no hint.
void BenchHall::UpdateHints() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    const bool dragged = house && house->IsFluffinBeingDragged();
    std::vector<const Slot*> seats;
    if (dragged && !hints_.shown())
        for (const SleepSlot& seat : sleepSlots)
            if (!seat.activeAnimal) seats.push_back(&seat);
    hints_.Update(*this, HintAnchor(), dragged, renderer && renderer->isVisible(), seats);
}
