/*
 * Seats kids on the toy airplane and runs their rides. An activation picks a free seat, brings the
 * kid there by a jump or a drop, and starts a routine that carries it on the plane body until the
 * drawn time runs out, a stop is flagged or the seat's run number changes. The rider then jumps
 * back to its stored position, or its seat is completed at once after an instant interruption. All
 * seats share the stop flag, while the run number and the instant flag belong to one seat. The
 * routine and callbacks keep the seat's address, so rideSlots must not be resized during a ride.
 */
#include "items/airplane/ToyAirplane.h"

#include "creatures/GrownAnimal.h"
#include "creatures/animation/AnimationTrack.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "items/IHouseForItems.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
const bool kRegistered = Entry::Register<ToyAirplane>(ToyAirplane::ACTIVATE_AIRPLANE, &ToyAirplane::ActivateAirplane);
}  // namespace

float ToyAirplane::DrawRideTime() { return 2.0f * static_cast<float>(engine::Random::Range(3, 6)); }

// Seats fill in list order. DeclareIntent asks with checkIntent true, the activation with false,
// so the seat taken need not be the one marked earlier.
int ToyAirplane::GetAvailableRideSlotIndex(const GrownAnimal* animal, bool checkIntent) const {
    for (std::size_t i = 0; i < rideSlots.size(); ++i)
        if (furniture::FreeFor(rideSlots[i], animal, checkIntent)) return static_cast<int>(i);
    return -1;
}

// Returns -1 for null and for adults as well, which lets Interrupt pass on whatever creature it is
// given.
int ToyAirplane::GetSlotIndexByAnimal(const GrownAnimal* animal) const {
    if (!animal || !animal->IsKid()) return -1;
    for (std::size_t i = 0; i < rideSlots.size(); ++i)
        if (rideSlots[i].activeAnimal.get() == animal) return static_cast<int>(i);
    return -1;
}

bool ToyAirplane::CheckAvailability(GrownAnimal* animal, const std::string&, bool checkIntent) {
    return animal && animal->IsKid() && GetAvailableRideSlotIndex(animal, checkIntent) >= 0;
}

void ToyAirplane::DeclareIntent(GrownAnimal* animal, const std::string&) {
    const int seat = GetAvailableRideSlotIndex(animal, true);
    if (seat >= 0) rideSlots[static_cast<std::size_t>(seat)].intendedAnimal = animal;
}

void ToyAirplane::RemoveIntent(GrownAnimal* animal) { furniture::ClearIntents(rideSlots, animal); }

void ToyAirplane::ActivateAirplane(GrownAnimal* animal, Completion onComplete) {
    (void)kRegistered;
    if (!animal) return;
    // The seats are searched again because one that was free at the availability check may have
    // been taken since.
    const int seat = GetAvailableRideSlotIndex(animal, false);
    if (seat < 0) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    GenericSlot& slot = rideSlots[static_cast<std::size_t>(seat)];
    slot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    // A stop left over from an earlier interruption would end the new ride at its first check.
    planeStoppedFlag = false;
    const bool dragged = animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging;
    const engine::Vec3 point = transform()->position() + slot.positionOffset;
    auto confirm = furniture::WhileHeld(slot, [this, &slot](bool success) {
        if (success)
            StartRoutine(Ride(&slot, slot.run));
        else if (slot.interruptIsInstant)
            End(slot, false);
        else
            Leave(slot);
    });
    // Three cases: a kid on the floor jumps if the seat has jumpIn, a dragged kid drops if it has
    // dropIn, and any other mix ends as a failure. A dragged kid over a seat with only jumpIn is
    // such a mix.
    if (slot.jumpIn && !dragged) {
        furniture::Jump(animal, point, confirm, furniture::JUMP_FROM_FLOOR, furniture::LAND_ON_FLOOR);
    } else if (!slot.dropIn || !dragged) {
        End(slot, false);
    } else {
        // A dragged kid's own position is wherever the finger held it, so the way back leads to a
        // point in front of the airplane instead.
        slot.originalAnimalPos = furniture::InFront(*this, 1);
        animal->DropInto(point, confirm, DROP_SPEED);
    }
}

engine::Routine ToyAirplane::Ride(GenericSlot* slot, int run) {
    GrownAnimal* animal = slot->activeAnimal.get();
    if (animator) animator->SetBool("AirplaneActive", true);
    animal->PlayAnimation(RIDE_ANIMATION, true, AnimationTrack::TrackBody, nullptr);
    const std::size_t index = static_cast<std::size_t>(slot - rideSlots.data());
    riders_.Attach(index, animal->transform(), planeBodyTransform.get());
    float remaining = DrawRideTime();
    // The conditions are tested once a frame: an 8 s draw at 0.02 s a frame takes about 400
    // passes, while a stop or a changed run ends the loop on the next one.
    while (remaining > 0 && !planeStoppedFlag && slot->run == run) {
        co_await engine::NextFrame{};
        remaining -= engine::Time::deltaTime();
    }
    if (animator) animator->SetBool("AirplaneActive", false);
    // With another run number the seat no longer belongs to this ride, so its rider and completion
    // are left alone.
    if (slot->run != run) co_return;
    if (GrownAnimal* rider = slot->activeAnimal.get()) riders_.Detach(index, rider->transform(), planeBodyTransform.get());
    if (slot->interruptIsInstant)
        End(*slot, false);
    else
        Leave(*slot);
}

// Needs a seat that still has its rider. The rotation is reset first because the kid may have
// tipped along with the plane body.
void ToyAirplane::Leave(GenericSlot& slot) {
    GrownAnimal* animal = slot.activeAnimal.get();
    animal->transform()->SetRotation(engine::Quat::identity());
    furniture::Jump(animal, slot.originalAnimalPos, furniture::WhileHeld(slot, [this, &slot](bool success) { End(slot, success); }),
                    furniture::JUMP_FROM_FLOOR, furniture::LAND_ON_FLOOR);
}

void ToyAirplane::End(GenericSlot& slot, bool success) { slot.Complete(success); }

void ToyAirplane::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    const int seat = GetSlotIndexByAnimal(animal);
    if (seat >= 0) {
        GenericSlot& slot = rideSlots[static_cast<std::size_t>(seat)];
        slot.interruptIsInstant = instant;
        planeStoppedFlag = true;
        // A kid still jumping towards its seat is not yet a child of the body, so only the flags
        // apply to it. A seated one is detached now, and the ride routine completes the seat
        // later.
        if (planeBodyTransform && animal->transform()->parent() == planeBodyTransform.get()) {
            riders_.Detach(static_cast<std::size_t>(seat), animal->transform(), planeBodyTransform.get());
            animal->transform()->SetRotation(engine::Quat::identity());
        }
    }
    // The interrupter waits for this answer, also when no seat holds the creature.
    if (callback) callback();
}

void ToyAirplane::Update() { UpdateHints(); }

void ToyAirplane::OnBecameInvisible() {
    if (hints_.shown()) hints_.Hide(HintAnchor());
}

void ToyAirplane::UpdateHints() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    const bool kidDragged = house && house->IsKidBeingDragged();
    std::vector<const Slot*> seats;
    // Seats are gathered only while the hints are not yet up; once they are shown the list passed
    // on stays empty.
    if (kidDragged && !hints_.shown())
        for (const GenericSlot& seat : rideSlots)
            if (!seat.activeAnimal) seats.push_back(&seat);
    hints_.Update(*this, HintAnchor(), kidDragged, renderer && renderer->isVisible(), seats);
}
