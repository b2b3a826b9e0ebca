/*
 * Lets creatures sleep in the armchair and an adult swing it while a kid sleeps there. A sleeper
 * jumps or drops onto a seat, is attached to the chair body, sleeps for the seat's computed time,
 * and then jumps down or stays. Swinging is a routine that checks each frame whether isSleepingKid
 * still holds, a flag the sleep phases set and clear. A seat's index in sleepSlots is also its
 * skeleton track and its rider number. Callbacks and the routine keep addresses of slots, so
 * neither list may be resized while a creature is using it.
 */
#include "items/armchair/Armchair.h"

#include <limits>

#include "creatures/Adult.h"
#include "creatures/GrownAnimal.h"
#include "creatures/Kid.h"
#include "creatures/animation/AnimationTrack.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/sound/SoundManager.h"
#include "items/IHouseForItems.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
const bool kRegistered = Entry::Register<Armchair>(Armchair::ACTIVATE_SLEEP, &Armchair::ActivateSleep) &&
                         Entry::Register<Armchair>(Armchair::ACTIVATE_SWING, &Armchair::ActivateSwing) &&
                         engine::MethodRegistry<>::Register<Armchair>("PlaySwingAnimation", &Armchair::PlaySwingAnimation);

bool IsBird(const GrownAnimal* animal) { return animal->animalType == AnimalData::AnimalType::Bird; }

// The rule works one way: a birdOnly seat refuses other creatures, but a bird may also use an
// ordinary seat.
bool SeatFitsKind(const SleepSlot& seat, const GrownAnimal* animal) { return !seat.birdOnly || IsBird(animal); }
}  // namespace

// Finds the slot by address, so it must be given the element of sleepSlots itself; a copy gives
// -1.
int Armchair::TrackOf(const SleepSlot& slot) const {
    for (std::size_t i = 0; i < sleepSlots.size(); ++i)
        if (&sleepSlots[i] == &slot) return static_cast<int>(i);
    return -1;
}

// ---- Places ----

SleepSlot* Armchair::AvailableSeat(const GrownAnimal* animal, bool honourIntents) {
    if (!animal) return nullptr;
    for (SleepSlot& seat : sleepSlots) {
        // A seat must pass the bird rule and also the adult or kid flag. For a kid that is no
        // bird, a birdOnly first seat is passed over and a second one with canSleepKid is
        // returned.
        if (!furniture::FreeFor(seat, animal, honourIntents) || !SeatFitsKind(seat, animal)) continue;
        if ((animal->IsAdult() && seat.canSleepAdult) || (animal->IsKid() && seat.canSleepKid)) return &seat;
    }
    return nullptr;
}

// Swinging is for adults only and needs a kid in an ordinary seat; a kid in a birdOnly seat does
// not count.
GenericSlot* Armchair::AvailableSwingPlace(const GrownAnimal* animal, bool honourIntents) {
    if (!animal || !animal->IsAdult()) return nullptr;
    bool kidSeated = false;
    for (const SleepSlot& seat : sleepSlots)
        if (!seat.birdOnly && seat.activeAnimal && seat.activeAnimal->IsKid()) kidSeated = true;
    return kidSeated ? furniture::FirstFree(swingSlots, animal, honourIntents) : nullptr;
}

SleepSlot* Armchair::NearestSeat(const GrownAnimal* animal, engine::Vec3 position) {
    SleepSlot* best = nullptr;
    // Starting from infinity lets the first fitting seat win whatever its distance, so null comes
    // back only when no free seat suits the creature.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (SleepSlot& seat : sleepSlots) {
        if (seat.activeAnimal || !SeatFitsKind(seat, animal)) continue;
        const float distance = (transform()->position() + seat.positionOffset - position).Magnitude();
        if (distance < bestDistance) {  // a later seat wins only when strictly nearer
            best = &seat;
            bestDistance = distance;
        }
    }
    return best;
}

bool Armchair::CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) {
    if (target == ACTIVATE_SLEEP) return AvailableSeat(animal, checkIntent) != nullptr;
    if (target == ACTIVATE_SWING) return AvailableSwingPlace(animal, checkIntent) != nullptr;
    return false;
}

// An unknown target, or one with no place left, marks nothing.
void Armchair::DeclareIntent(GrownAnimal* animal, const std::string& target) {
    Slot* slot = nullptr;
    if (target == ACTIVATE_SLEEP) slot = AvailableSeat(animal, true);
    if (target == ACTIVATE_SWING) slot = AvailableSwingPlace(animal, true);
    if (slot) slot->intendedAnimal = animal;
}

void Armchair::RemoveIntent(GrownAnimal* animal) {
    if (!animal) return;
    furniture::ClearIntents(sleepSlots, animal);
    furniture::ClearIntents(swingSlots, animal);
}

// ---- Interruptions ----

void Armchair::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    if (SleepSlot* seat = furniture::Holding(sleepSlots, animal)) {
        // The flag has to be set before the sleep or jump reports back, because those callbacks
        // read it to choose between ending at once and jumping down. This branch only takes the
        // creature off the chair body; the slot is completed by the callbacks.
        seat->interruptIsInstant = instant;
        LeaveChair(*seat);
    } else if (GenericSlot* swing = furniture::Holding(swingSlots, animal)) {
        // The swing winds down on its own at the next check, as a finished swing.
        swing->interruptIsInstant = true;
    }
    // The caller gets its answer even when the creature holds no place here.
    if (callback) callback();
}

// Takes the base type so that sleeping and swinging places can both end here. Only sleeping seats
// have a track, and a swinging place matches none of them by address.
void Armchair::End(Slot& slot, bool success) {
    for (SleepSlot& seat : sleepSlots)
        if (&seat == &slot) furniture::ClearTrack(skeletonAnimation.get(), TrackOf(seat));
    slot.Complete(success);
}

void Armchair::FadeAndEnd(SleepSlot& slot) {
    furniture::FadeTrack(skeletonAnimation.get(), TrackOf(slot));
    End(slot, false);
}

// ---- Sleeping ----

void Armchair::ActivateSleep(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    // Measured from where the creature is now, so a dragged one gets the free seat nearest to the
    // finger.
    SleepSlot* seat = NearestSeat(animal, animal->transform()->position());
    if (!seat) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    SleepSlot& slot = *seat;
    slot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    const bool dragged = animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging;
    auto result = furniture::WhileHeld(slot, [this, &slot](bool success) { SleepPhase1Result(slot, success); });
    if (slot.jumpIn && !dragged) {
        const bool onBone = !slot.bone.empty();
        // A seat tied to a bone uses the sofa landing, one without a bone the floor landing.
        furniture::Jump(animal, furniture::SlotPoint(*this, slot), result, furniture::JUMP_FROM_FLOOR,
                        onBone ? furniture::LAND_ON_SOFA : furniture::LAND_ON_FLOOR);
    } else if (!slot.dropIn || !dragged) {
        // No move applies, for example a creature on the floor at a seat without jumpIn, so it
        // falls asleep without a jump or drop.
        SleepPhase2(slot);
    } else {
        // Replaces the position taken at set-up, which for a dragged creature lies in mid-air, so
        // that the later jump down ends in front of the chair.
        slot.originalAnimalPos = furniture::InFront(*this, DROP_RETURN_DEPTH);
        animal->DropInto(furniture::SlotPoint(*this, slot), result, DROP_SPEED);
    }
}

// A jump or drop that was broken off gently still goes through the leaving phase, which brings the
// creature back to the floor. An instant interruption skips that jump and ends the slot as a
// failure.
void Armchair::SleepPhase1Result(SleepSlot& slot, bool success) {
    if (success)
        SleepPhase2(slot);
    else if (!slot.interruptIsInstant)
        SleepPhase3(slot);
    else
        FadeAndEnd(slot);
}

void Armchair::SleepPhase2(SleepSlot& slot) {
    GrownAnimal* animal = slot.activeAnimal.get();
    riders_.Attach(static_cast<std::size_t>(TrackOf(slot)), animal->transform(), armchairBodyTransform.get());
    furniture::ShowTrack(skeletonAnimation.get(), TrackOf(slot), slot.animationName);
    const float time = slot.CalculateSleepTime();
    // Set before Sleep is called, because Sleep's callback clears it; in the other order an
    // immediate answer would leave it set with nobody asleep.
    isSleepingKid = animal->IsKid();
    // The inner callback decides how the seat is left: a full sleep or a gentle interruption leads
    // to the jump down, an instant one ends the slot. Clearing isSleepingKid sits in the outer
    // callback, so it does not depend on the WhileHeld wrapper.
    animal->Sleep(time, [this, result = furniture::WhileHeld(slot, [this, &slot](bool success) {
                             if (success || !slot.interruptIsInstant)
                                 SleepPhase3(slot);
                             else
                                 FadeAndEnd(slot);
                         })](bool success, float) {
        // Any sleeper waking ends an adult's swing.
        isSleepingKid = false;
        result(success);
    });
}

// Can run twice for one sleeper: once from Interrupt and again from SleepPhase3 when the
// interruption is gentle. A seat that is already empty is left alone.
void Armchair::LeaveChair(SleepSlot& slot) {
    GrownAnimal* animal = slot.activeAnimal.get();
    if (!animal) return;
    riders_.Detach(static_cast<std::size_t>(TrackOf(slot)), animal->transform(), armchairBodyTransform.get());
    animal->transform()->SetRotation(engine::Quat::identity());
}

void Armchair::SleepPhase3(SleepSlot& slot) {
    LeaveChair(slot);
    if (!slot.jumpIn) {
        End(slot, true);  // it stays in the chair
        return;
    }
    // The slot stays occupied until the jump reports back, and its result becomes the result of
    // the whole sleep. The seat's track fades meanwhile, and End clears it.
    furniture::Jump(slot.activeAnimal.get(), slot.originalAnimalPos,
                    furniture::WhileHeld(slot, [this, &slot](bool success) { End(slot, success); }),
                    furniture::JUMP_FROM_SOFA, furniture::LAND_ON_FLOOR);
    furniture::FadeTrack(skeletonAnimation.get(), TrackOf(slot));
}

// ---- Swinging ----

void Armchair::ActivateSwing(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    // Searched afresh without regard to intents, since the kid may have left its seat or another
    // adult may have taken the place since the check.
    GenericSlot* place = AvailableSwingPlace(animal, false);
    if (!place) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    place->SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    // It stands at the chair idling between swings, so an interruption reaches the chair.
    animal->IdleInPlace(true, std::numeric_limits<float>::max(), nullptr, false);
    if (animator) animator->SetBool("Swinging", true);
    // Besides keeping the routine going, this flag makes the chair ignore taps until the swing is
    // over.
    isSwinging = true;
    // The run number is read after SetUpSlot, so it stands for this stay; a different number later
    // tells the routine that the place has moved on.
    StartRoutine(SwingWhileKidSleeps(place, place->run));
}

engine::Routine Armchair::SwingWhileKidSleeps(GenericSlot* slot, int run) {
    while (slot->run == run && isSleepingKid && isSwinging && !slot->interruptIsInstant) co_await engine::NextFrame{};
    // The animation and flag are reset before the run check, so the chair stops swinging even when
    // the place no longer belongs to this routine.
    if (animator) animator->SetBool("Swinging", false);
    isSwinging = false;
    if (slot->run != run) co_return;
    // The idle was given the largest float as its time and would not run out by itself, so it is
    // ended here. A creature in another state, such as one being dragged, keeps that state.
    if (GrownAnimal* animal = slot->activeAnimal.get())
        if (animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Idle) animal->ChangeBodyState(GrownAnimal::ANIMAL_BODY_STATE::None);
    End(*slot, true);
}

void Armchair::PlaySwingAnimation() {
    SoundManager::Play(transform()->position(), &swingSound, false, nullptr, SoundManager::NO_BPM, true);
    // The sound has played by now, so a chair without a swinging adult is still heard. Only the
    // occupant of the first swinging place gets the animation.
    if (swingSlots.empty()) return;
    if (GrownAnimal* swinger = swingSlots.front().activeAnimal.get())
        swinger->PlayAnimation(SWING_ANIMATION, false, AnimationTrack::TrackBody, nullptr);
}

// ---- Tap ----

void Armchair::OnClickEnd(engine::Vec3) {
    // A longer drag is not a tap, and a chair already swinging for an adult must not get a second
    // swing on top.
    if (!tapTravel.IsTap(maxDrag) || isSwinging) return;
    if (animator) animator->SetTrigger("SwingTrigger");
}

// ---- Drop hints ----

void Armchair::Update() { UpdateHints(); }

void Armchair::OnBecameInvisible() {
    if (hints_.shown()) hints_.Hide(HintAnchor());
}

void Armchair::UpdateHints() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    // Hints need both answers from the house: a low-energy creature is held and the held ones want
    // to sleep. Without a house they stay off.
    const bool wanted = house && house->IsFluffinBeingDragged() && house->DraggedAnimalsWantToSleep();
    std::vector<const Slot*> seats;
    if (wanted && !hints_.shown())
        for (const SleepSlot& seat : sleepSlots)
            if (seat.CanDragAnimalsSleep()) seats.push_back(&seat);
    hints_.Update(*this, HintAnchor(), wanted, renderer && renderer->isVisible(), seats);
}
