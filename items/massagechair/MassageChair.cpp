/*
 * Runs both seats through one life cycle. ActivateFPM and ActivateChair check the seat and call
 * Enter; once the creature has landed, Entered marks it in seated_ and starts a waiting routine.
 * The machine's routine starts the massage when both are in place, and Countdown ends it when the
 * time is up or a seat changes hands, sending out whoever is left. Routines and late callbacks
 * compare a run number taken at their start with the present one, so they stop acting once their
 * stay is over. End is the common last step for a seat.
 */
#include "items/massagechair/MassageChair.h"

#include <cmath>
#include <cstdio>

#include "creatures/GrownAnimal.h"
#include "creatures/animation/AnimationTrack.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "foundation/common/HouseFloor.h"
#include "foundation/save/SavedData.h"
#include "foundation/timer/TimerManager.h"
#include "items/IHouseForItems.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
// Evaluated for its side effect: initialising this constant binds each action name to the method
// that carries it out. The second registration is reached only if the first returns true.
const bool kRegistered = Entry::Register<MassageChair>(MassageChair::ACTIVATE_FPM, &MassageChair::ActivateFPM) &&
                         Entry::Register<MassageChair>(MassageChair::ACTIVATE_CHAIR, &MassageChair::ActivateChair);
// Indexes into seated_.
constexpr int kChair = 0, kMachine = 1;
/// Degrees a second the machine's wheel turns while it runs.
constexpr float kWheelSpeed = 240;
}  // namespace

// The product is formed before the division, so the fraction is cut only once. An empty seat
// counts as speed 3: 60 × 14 / 16 = 52.5, which gives 52. Speed 1 gives the full 60, and higher
// values give shorter times.
int MassageChair::CalculateTimeForNextItem(const Slot& slot) {
    const GrownAnimal* animal = slot.activeAnimal.get();
    const int speed = animal ? animal->GetParamValue(ANIMAL_PARAMS::SLOW_FAST) : 3;
    return 60 * (17 - speed) / 16;
}

// Negative input shows as zero. 52 becomes 00:52 and 3725 becomes 01:02:05.
std::string MassageChair::CountdownText(int seconds) {
    seconds = std::max(seconds, 0);
    char text[32];
    // The hours field appears from 3600 on, so 3599 still reads 59:59. Only the long form needs
    // the minutes taken modulo 60.
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    // The tag asks for one width for every character, so the text does not shift as the digits
    // change.
    return std::string("<mspace=0.6em>") + text;
}

void MassageChair::Start() {
    (void)kRegistered;
    // A massage that was running when the app closed is dropped: nobody is put back.
    if (TimerManager* timers = TimerManager::Instance.get())
        if (std::shared_ptr<Timer> timer = timers->GetTimer(TIMER_KEY)) {
            // Stopped first, then removed, so that no timer of an earlier session is still
            // registered under this key when StartMassage adds its own.
            timer->StopTimer(false);
            timers->DeleteTimer(timer);
        }
}

// ---- Seats ----

Slot* MassageChair::SeatFor(const std::string& target) {
    if (target == ACTIVATE_CHAIR) return &chairSlot;
    if (target == ACTIVATE_FPM) return &machineSlot;
    // An unknown target gives null. CheckAvailability turns that into a refusal, and DeclareIntent
    // uses the pointer only after that check has passed.
    return nullptr;
}

// With checkIntent a reservation on the other seat also rules the creature out. Activation passes
// false, so there only a creature really holding the other seat is refused on that ground.
bool MassageChair::CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) {
    Slot* seat = SeatFor(target);
    if (!seat || !animal || !animal->IsAdult()) return false;
    // The two slots have different types; the casts give both branches the common base Slot&.
    Slot& other = seat == &chairSlot ? static_cast<Slot&>(machineSlot) : static_cast<Slot&>(chairSlot);
    // One creature cannot be its own partner.
    if (other.activeAnimal.get() == animal || (checkIntent && other.intendedAnimal.get() == animal)) return false;
    return furniture::FreeFor(*seat, animal, checkIntent);
}

// Does nothing when the seat is not available. As the check includes reservations, a creature that
// has reserved one seat must give it up through RemoveIntent before it can reserve the other.
void MassageChair::DeclareIntent(GrownAnimal* animal, const std::string& target) {
    if (CheckAvailability(animal, target, true)) SeatFor(target)->intendedAnimal = animal;
}

// No target is passed in, so both seats are searched; a reservation made by another creature
// stays.
void MassageChair::RemoveIntent(GrownAnimal* animal) {
    if (!animal) return;
    for (Slot* seat : {static_cast<Slot*>(&chairSlot), static_cast<Slot*>(&machineSlot)})
        if (seat->intendedAnimal.get() == animal) seat->intendedAnimal = nullptr;
}

// A refused creature is interrupted and its completion is answered with false, so the caller is
// not left waiting. The seat is tested again here because it may have been filled since the
// creature chose it.
void MassageChair::ActivateFPM(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    if (!CheckAvailability(animal, ACTIVATE_FPM, false)) {
        animal->GetInterrupted(true, nullptr);
        if (onComplete) onComplete(animal, false);
        return;
    }
    machineIsInterrupted = false;
    Enter(machineSlot, animal, std::move(onComplete), machineJumpOutOffset);
}

// Follows the same contract as ActivateFPM, with the chair's own slot, flag and exit offset.
void MassageChair::ActivateChair(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    if (!CheckAvailability(animal, ACTIVATE_CHAIR, false)) {
        animal->GetInterrupted(true, nullptr);
        if (onComplete) onComplete(animal, false);
        return;
    }
    chairIsInterrupted = false;
    Enter(chairSlot, animal, std::move(onComplete), chairJumpOutOffset);
}

// Picks the way in from two facts: a dragged creature is dropped in if the seat takes drops and
// released if not, while one that is not dragged jumps if the seat allows it and otherwise counts
// as seated at once.
void MassageChair::Enter(Slot& seat, GrownAnimal* animal, Completion onComplete, engine::Vec3 jumpOutOffset) {
    seat.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    // Taken but not yet in place. The waiting routines test seated_ together with activeAnimal, so
    // a creature still in the air does not start a massage.
    seated_[&seat == &chairSlot ? kChair : kMachine] = false;
    animal->interactingItem = this;
    auto entered = furniture::WhileHeld(seat, [this, &seat](bool success) { Entered(seat, success); });
    const bool dragged = animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging;
    if (seat.dropIn && dragged) {
        const engine::Vec3 out = transform()->position() + jumpOutOffset;
        // Replaces the return point after SetUpSlot, because a dragged creature's own position is
        // wherever it was being held. It will leave to the floor in front of the item: with the
        // default offset, an item at z 2 gives z 0.5.
        seat.originalAnimalPos = {out.x, housefloor::LiveFloorYFromZ(out.z), out.z};
        animal->DropInto(furniture::SlotPoint(*this, seat), entered, DROP_SPEED);
    } else if (seat.jumpIn && !dragged) {
        furniture::Jump(animal, furniture::SlotPoint(*this, seat), entered, furniture::JUMP_FROM_FLOOR,
                        furniture::LAND_ON_FLOOR);
    } else if (dragged) {
        End(seat, false);  // dropped on a seat that takes no drops
    } else {
        Entered(seat, true);
    }
}

// Receives the result of the drop or jump. A failed entry is released on the spot when the
// interruption was instant; otherwise the creature first jumps back out and End follows the jump.
void MassageChair::Entered(Slot& seat, bool success) {
    const bool chair = &seat == &chairSlot;
    if (!success) {
        if (seat.interruptIsInstant)
            End(seat, false);
        else if (chair)
            JumpOutOfChair(false);
        else
            JumpOutOfMachine();
        return;
    }
    // This is the mark the partner's waiting routine polls for, so it is set only after a
    // successful landing.
    seated_[chair ? kChair : kMachine] = true;
    if (chair) furniture::ShowTrack(skeletonAnimation.get(), 1, "track 1 pet on");
    // It waits in a loop, so a finger or a story that takes it reaches the chair.
    seat.activeAnimal->PlayAnimation(IDLE_ANIMATION, true, AnimationTrack::TrackBody, nullptr);
    // The run number is passed by value: the routine keeps the number of this stay and can tell
    // when the seat has moved on to another.
    StartRoutine(chair ? ChairWaits(seat.run) : MachineWaits(seat.run));
}

engine::Routine MassageChair::MachineWaits(int run) {
    // Without limit, for a chair creature.
    while (machineSlot.run == run && !(chairSlot.activeAnimal && seated_[kChair])) co_await engine::NextFrame{};
    // Only the machine's side starts the massage, so the two routines cannot both start it. A
    // changed run means the runner left while waiting.
    if (machineSlot.run == run && !massaging_) StartMassage();
}

engine::Routine MassageChair::ChairWaits(int run) {
    float waited = 0;
    // The wait adds up frame times, so at 0.02 seconds a frame the limit is reached after about
    // 500 frames.
    while (chairSlot.run == run && !(machineSlot.activeAnimal && seated_[kMachine]) && waited < CHAIR_WAIT_SECONDS) {
        co_await engine::NextFrame{};
        waited += engine::Time::deltaTime();
    }
    if (chairSlot.run != run) co_return;
    // Tested before giving up, so a partner who lands in the very frame the limit is reached still
    // counts. StartMassage plays the same animation on the sitter, so it does not matter which
    // routine wakes first.
    if (machineSlot.activeAnimal && seated_[kMachine]) {
        chairSlot.activeAnimal->PlayAnimation(MASSAGE_ANIMATION, true, AnimationTrack::TrackBody, nullptr);
        co_return;
    }
    JumpOutOfChair(false);  // nobody came to run the machine
}

// ---- The massage ----

void MassageChair::StartMassage() {
    GrownAnimal* runner = machineSlot.activeAnimal.get();
    GrownAnimal* sitter = chairSlot.activeAnimal.get();
    // Needs both creatures, since the runner sets the speed and the sitter is the one treated.
    if (!runner || !sitter) return;
    massaging_ = true;
    runner->PlayAnimation(RUN_ANIMATION, true, AnimationTrack::TrackBody, nullptr);
    sitter->PlayAnimation(MASSAGE_ANIMATION, true, AnimationTrack::TrackBody, nullptr);
    // The runner's speed picks both the power track and the duration: speed 5 shows "Fluffin power
    // 5" and gives 60 × 12 / 16 = 45 seconds.
    const int speed = runner->GetParamValue(ANIMAL_PARAMS::SLOW_FAST);
    furniture::ShowTrack(skeletonAnimation.get(), 7, "track 7 Fluffin power " + std::to_string(speed));
    furniture::ShowTrack(skeletonAnimation.get(), 8, "track 8 wheel active");
    const int seconds = CalculateTimeForNextItem(machineSlot);
    // This value, counted down frame by frame, decides when the massage ends. The timer below gets
    // the same length but Countdown does not read it.
    secondsLeft_ = static_cast<float>(seconds);
    if (TimerManager* timers = TimerManager::Instance.get()) {
        bool wasCompleted = false;
        if (auto timer = timers->AddTimer(TIMER_KEY, engine::TimeSpan::FromSeconds(seconds), TimerAddRule::OverrideTime,
                                          wasCompleted))
            timer->StartTimer();
    }
    // The sitter's key comes first and the runner's second, separated by a semicolon.
    SavedData::SetString(ACTIVE_ANIMAL_SAVEDATA_KEY, sitter->GetAnimalKey() + ";" + runner->GetAnimalKey());
    if (timerText) {
        timerText->gameObject()->SetActive(true);
        timerText->SetColor({1, 1, 1, 1});
    }
    // Raising the number first gives this countdown one of its own, so an older one still
    // suspended ends at its next check.
    StartRoutine(Countdown(++massageRun_));
}

// Remembers both seats' run numbers at the start and keeps going only while neither has changed.
engine::Routine MassageChair::Countdown(int run) {
    const int chairRun = chairSlot.run, machineRun = machineSlot.run;
    auto bothStay = [&] { return chairSlot.run == chairRun && machineSlot.run == machineRun; };
    while (massageRun_ == run && bothStay()) {
        // Rounding up keeps 00:01 on display through the last second. The small subtraction
        // absorbs float error: 45.00005 shows as 45, not 46.
        const int left = static_cast<int>(std::ceil(secondsLeft_ - 1e-4f));
        if (left <= 0) break;
        countdownText = CountdownText(left);
        if (timerText) timerText->SetText(countdownText);
        co_await engine::NextFrame{};
        secondsLeft_ -= engine::Time::deltaTime();
    }
    // Another run has taken over or StopMassage was called elsewhere, so the text and the seats
    // are no longer this routine's to change.
    if (massageRun_ != run) co_return;
    countdownText = "00:00";
    if (timerText) {
        timerText->SetText(countdownText);
        timerText->SetColor({0.6f, 0.6f, 0.6f, 1});
    }
    // Tells the two ways out of the loop apart. If a seat changed in the same frame as the time
    // ran out, the massage counts as unfinished.
    const bool finished = bothStay();
    StopMassage();
    // The time is up, or one of the two was taken out: the one left leaves too, and only a
    // finished massage pays.
    JumpOutOfChair(finished);
    // Both exits return at once when their seat is empty, so it is fine that one of the two may
    // already be gone.
    JumpOutOfMachine();
}

// Raising the run number ends any countdown still suspended. Countdown calls this itself after its
// own check, so it can still go on to the exits.
void MassageChair::StopMassage() {
    massaging_ = false;
    ++massageRun_;
    if (TimerManager* timers = TimerManager::Instance.get())
        if (std::shared_ptr<Timer> timer = timers->GetTimer(TIMER_KEY)) timers->DeleteTimer(timer);
}

// The machine seat stays held during the jump and is released by End with the jump's result.
void MassageChair::JumpOutOfMachine() {
    GrownAnimal* animal = machineSlot.activeAnimal.get();
    if (!animal) return;
    furniture::FadeTrack(skeletonAnimation.get(), 7);
    furniture::ShowTrack(skeletonAnimation.get(), 8, "track 8 wheel off");
    furniture::Jump(animal, machineSlot.originalAnimalPos,
                    furniture::WhileHeld(machineSlot, [this](bool success) { End(machineSlot, success); }),
                    furniture::JUMP_FROM_FLOOR, furniture::LAND_ON_FLOOR);
}

// The seat is kept until the jump has landed and, for a finished massage, until the currency drop
// has called back too.
void MassageChair::JumpOutOfChair(bool generatedSuccessfully) {
    GrownAnimal* animal = chairSlot.activeAnimal.get();
    if (!animal) return;
    furniture::FadeTrack(skeletonAnimation.get(), 1);
    furniture::Jump(animal, chairSlot.originalAnimalPos,
                    furniture::WhileHeld(chairSlot, [this, generatedSuccessfully](bool success) {
                        // Without a reward the seat is released right after landing. The result
                        // passed on is that of the jump, so a sitter who waited in vain still
                        // completes with true after a good jump.
                        if (!success || !generatedSuccessfully) {
                            End(chairSlot, success);
                            return;
                        }
                        // The drop answers later, when the seat may already belong to someone
                        // else; the saved number keeps this callback from ending that other stay.
                        const int run = chairSlot.run;
                        chairSlot.activeAnimal->DropCurrency(REWARD_CURRENCY, 1, REWARD_DROP_FORCE, [this, run] {
                            if (chairSlot.run == run && chairSlot.activeAnimal) End(chairSlot, true);
                        }, false);
                    }),
                    furniture::JUMP_FROM_FLOOR, furniture::LAND_ON_FLOOR);
}

// Resets the tracks itself because a seat can also be released without a jump out. seated_ is
// cleared before Complete, so nothing that runs from there finds the seat still marked as filled.
void MassageChair::End(Slot& slot, bool success) {
    if (&slot == &machineSlot) {
        furniture::FadeTrack(skeletonAnimation.get(), 7);
        furniture::ShowTrack(skeletonAnimation.get(), 8, "track 8 wheel off");
        seated_[kMachine] = false;
    } else {
        furniture::FadeTrack(skeletonAnimation.get(), 1);
        seated_[kChair] = false;
    }
    slot.Complete(success);
}

void MassageChair::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    Slot* seat = nullptr;
    if (animal && chairSlot.activeAnimal.get() == animal) {
        seat = &chairSlot;
        chairIsInterrupted = true;
    } else if (animal && machineSlot.activeAnimal.get() == animal) {
        seat = &machineSlot;
        machineIsInterrupted = true;
    }
    // Answered whether or not the creature is found, and before the seat is released.
    if (callback) callback();
    if (!seat) {
        platform::Log::Error("MassageChair - Interrupt - " + (animal ? animal->GetAnimalKey() : std::string("null")) +
                             " is in neither seat");
        return;
    }
    seat->interruptIsInstant = instant;
    // Released here, once: whoever took it has it now. A running massage sees the empty seat in
    // its next frame and sends the partner out without the bolt.
    End(*seat, false);
}

// ---- Every frame ----

void MassageChair::Update() {
    // At 0.02 seconds a frame the wheel turns by 4.8 degrees; x and y are written back unchanged.
    if (massaging_ && wheelTransform) {
        const engine::Vec3 turn = wheelTransform->localEulerAngles();
        wheelTransform->SetLocalEulerAngles({turn.x, turn.y, turn.z - kWheelSpeed * engine::Time::deltaTime()});
    }
    UpdateHints();
}

void MassageChair::OnBecameInvisible() {
    if (hints_.shown()) hints_.Hide(HintAnchor());
}

void MassageChair::UpdateHints() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    // Only adults use it: a dragged kid sees no seats here.
    const bool wanted = house && house->IsAdultBeingDragged();
    // Filled only when the hints are about to come up, with the empty seats that take drops.
    // Reservations are not considered, and without a renderer the item counts as not visible.
    std::vector<const Slot*> seats;
    if (wanted && !hints_.shown())
        for (const Slot* seat : {static_cast<const Slot*>(&chairSlot), static_cast<const Slot*>(&machineSlot)})
            if (!seat->activeAnimal && seat->dropIn) seats.push_back(seat);
    hints_.Update(*this, HintAnchor(), wanted, renderer && renderer->isVisible(), seats);
}
