/*
 * Runs a fridge that a grown-up creature powers by running in it, each countdown putting a random
 * grown-up food on the first empty shelf. ActivateFPM seats the creature, Run starts the wheel,
 * and StartProduct and ProductStep alternate until the shelves are full; Leave jumps it out and
 * End frees the place. Jump and drop callbacks compare their captured run number with run_, so
 * those of an ended visit do nothing, and leaving_ blocks further steps during the exit. The
 * shelves are saved as one text record, which is also topped up for time spent away. The door
 * works independently of the run.
 */
#include "items/fridge/Fridge.h"

#include <algorithm>
#include <cstdint>

#include "creatures/GrownAnimal.h"
#include "creatures/IAnimalAI.h"
#include "creatures/IHouseForCreatures.h"
#include "creatures/ai/AnimalAI.h"
#include "creatures/ai/ObjectOfInterest.h"
#include "creatures/animation/AnimationTrack.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/SplitFields.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "engine/ui/Text.h"
#include "foundation/save/SavedData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "foundation/timer/TimerManager.h"
#include "items/food/Food.h"
#include "items/food/FoodItemManagerData.h"
#include "items/fridge/FoodItemSlot.h"
#include "items/fridge/FridgeDoorClick.h"
#include "items/machines/FPMManager.h"
#include "items/machines/MachineRestore.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
// Registration happens during static initialisation, so the entry method can be found by name
// before a fridge exists.
const bool kRegistered = Entry::Register<Fridge>(Fridge::ACTIVATE_FPM, &Fridge::ActivateFPM);

/// Seconds of the product time without a creature, and the base of the creature's own.
constexpr int kProductSeconds = 15;

float FloorY(float z) {
    return housefloor::LiveFloorYFromZ(z);
}

std::string Join(const std::vector<std::string>& fields) {
    std::string text;
    // Empty fields are kept, so a field's position is its shelf index: apple, nothing and pear
    // give "apple;;pear".
    for (std::size_t i = 0; i < fields.size(); ++i) text += (i ? ";" : "") + fields[i];
    return text;
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

/// The keys of every grown-up food, in catalogue order.
std::vector<std::string> AdultFoodKeys() {
    std::vector<std::string> keys;
    if (FoodItemManagerData* catalogue = FoodItemManagerData::Instance())
        for (const auto& entry : catalogue->foodItemDict())
            if (entry.Value.edibleByAdult) keys.push_back(entry.Key);
    return keys;
}

std::string RandomAdultFood() {
    const std::vector<std::string> keys = AdultFoodKeys();
    // With no catalogue or no grown-up food the result is an empty key, and the random draw is
    // skipped because its range would be empty.
    if (keys.empty()) return {};
    return keys[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(keys.size())))];
}

/// The picture of the first grown-up food with that key, or none.
std::shared_ptr<engine::Sprite> AdultFoodSprite(const std::string& key) {
    if (FoodItemManagerData* catalogue = FoodItemManagerData::Instance())
        for (const auto& entry : catalogue->foodItemDict())
            if (entry.Value.edibleByAdult && entry.Key == key) return entry.Value.sprite;
    return nullptr;
}
}  // namespace

// ---- Creation ----

void Fridge::Awake() {
    (void)kRegistered;
    ItemBase::Awake();
    // Only direct children are searched, and their order fixes each shelf's index. That index also
    // picks the shelf's animation track and its field in the saved record, so reordering the
    // children moves saved food to other shelves.
    foodItemSlots.clear();
    for (engine::Transform* child : transform()->children())
        if (auto* shelf = child->gameObject()->GetComponent<FoodItemSlot>()) foodItemSlots.emplace_back(shelf);
    // A limit that is unset, or larger than the number of shelves found, becomes the full number.
    if (foodItemSlotCount <= 0 || foodItemSlotCount > static_cast<int>(foodItemSlots.size()))
        foodItemSlotCount = static_cast<int>(foodItemSlots.size());
    if (!fridgeDoor) fridgeDoor = GetComponentInChildren<FridgeDoorClick>(true);
    doorOpenTime = DoorTimeLimit;
    if (FPMManager* machines = FPMManager::Instance.get()) machines->RegisterFPM(this);
}

void Fridge::Start() {
    if (!hintTransform) hintTransform = transform();
    const std::optional<std::string> saved = SavedData::GetString(KEY_SAVEDATA, std::nullopt);
    if (!saved) return;
    FillShelves(engine::SplitFields(*saved));
}

void Fridge::FillShelves(const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size() && i < foodItemSlots.size(); ++i) {
        FoodItemSlot* shelf = foodItemSlots[i].get();
        // Filled shelves are skipped, so this can run a second time after the time-away reward
        // without replacing food already shown.
        if (fields[i].empty() || !shelf || shelf->spawnedItem) continue;
        platform::Log::Info("Spawning in saved fridge food: " + std::to_string(i) + " " + fields[i]);
        // Shelf tracks start at 1 because track 0 plays the timer: shelf 0 uses track 1.
        const int track = static_cast<int>(i) + 1;
        PlayTrack(track, "track " + std::to_string(track) + " food slot " + std::to_string(track), false, false);
        // A key no grown-up food has leaves the shelf without a picture, still filled for this visit.
        shelf->ChangeSprite(AdultFoodSprite(fields[i]));
        // Set after ChangeSprite, which can go through RemoveItem and clear the flag.
        shelf->spawnedItem = true;
    }
}

// ---- Availability and intents ----

bool Fridge::CheckAvailability(GrownAnimal* animal, const std::string&, bool checkIntent) {
    if (!animal || !animal->IsAdult()) return false;
    bool emptyShelf = false;
    for (std::size_t i = 0; i < foodItemSlots.size(); ++i) emptyShelf |= !IsShelfFilled(static_cast<int>(i));
    if (!emptyShelf || !machineActive || fpmSlot.activeAnimal) return false;
    // A creature inside rules out everyone, but a reservation matters only when checkIntent is
    // set, and then its holder still passes.
    return !checkIntent || !fpmSlot.intendedAnimal || fpmSlot.intendedAnimal.get() == animal;
}

void Fridge::DeclareIntent(GrownAnimal* animal, const std::string& target) {
    // Checking with intents keeps a second creature from taking over an existing reservation.
    if (CheckAvailability(animal, target, true)) fpmSlot.intendedAnimal = animal;
}

void Fridge::RemoveIntent(GrownAnimal* animal) {
    // Only the holder can give up the reservation; a call for another creature changes nothing.
    if (animal && fpmSlot.intendedAnimal.get() == animal) fpmSlot.intendedAnimal = nullptr;
}

bool Fridge::IsShelfFilled(int index) const {
    const FoodItemSlot* shelf = index >= 0 && index < static_cast<int>(foodItemSlots.size())
                                    ? foodItemSlots[static_cast<std::size_t>(index)].get()
                                    : nullptr;
    // An index out of range or a shelf that is gone counts as not filled.
    return shelf && shelf->spawnedItem;
}

int Fridge::CalculateTimeForNextItem(const FPMSlot& slot) const {
    GrownAnimal* animal = slot.activeAnimal.get();
    if (!animal) return kProductSeconds;
    const int speed = animal->GetParamValue(ANIMAL_PARAMS::SLOW_FAST);
    // Integer arithmetic that multiplies first and drops the fraction: speed 1 gives 15 * 16 / 16
    // = 15 s, speed 9 gives 15 * 8 / 16 = 7 s.
    return kProductSeconds * (17 - speed) / 16;
}

// ---- The run ----

engine::Vec3 Fridge::SlotPoint() const {
    engine::Vec3 point = transform()->position();
    if (!fpmSlot.bone.empty() && skeletonAnimation)
        if (auto bone = skeletonAnimation->BoneWorldPosition(fpmSlot.bone)) point = *bone;
    // The offset is added to the bone's position when one is found, and to the fridge's own
    // position otherwise.
    return point + fpmSlot.positionOffset;
}

engine::Vec3 Fridge::FrontSpot(float dx) const {
    const engine::Vec3 at = transform()->position();
    // The height is taken from the floor at the shifted depth, not from the fridge, so the
    // creature lands on the ground.
    return {at.x + dx, FloorY(at.z - 1.5f), at.z - 1.5f};
}

void Fridge::JumpTo(GrownAnimal* animal, engine::Vec3 point, std::function<void(bool)> done) {
    animal->Jump(point, -1, -1, false, JumpLandingType::Instant, std::move(done), nullptr, JUMP_SOUND, LANDING_SOUND);
}

void Fridge::ActivateFPM(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    // Intents are ignored here, so another creature's reservation does not stop one that has
    // already arrived.
    if (!CheckAvailability(animal, ACTIVATE_FPM, false)) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    // The position is taken before the creature moves, since Leave later jumps it back there.
    fpmSlot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    runningRoutine = 0;
    leaving_ = false;
    // The callbacks below keep this number; once run_ moves on, they belong to a finished visit.
    const int run = ++run_;
    if (fpmSlot.dropIn && animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging) {
        // A dragged creature's own position is wherever the finger holds it, so a spot on the
        // floor in front replaces it as the way out.
        fpmSlot.originalAnimalPos = FrontSpot(-4);
        engine::Ref<GrownAnimal> who(animal);
        animal->DropInto(SlotPoint(), [this, run, who](bool success) {
            // An interrupt that is not instant starts its own exit jump while the drop may still
            // be under way; leaving_ then keeps this callback from starting the run or a second
            // exit.
            if (run != run_ || leaving_) return;
            if (success) {
                // Only a creature the child put in is put back after a restart.
                if (FPMManager* machines = FPMManager::Instance.get()) machines->RecordEntry(this, who.get());
                Run(run);
            } else if (fpmSlot.interruptIsInstant) {
                // An instant interrupt frees the place without an exit jump, while another failed
                // drop still jumps the creature out to the front.
                End(false);
            } else {
                Leave(run, false);
            }
        }, DROP_SPEED);
        return;
    }
    // Without a jump in, the creature starts running from where it stands and leaves to the spot
    // straight in front.
    if (!fpmSlot.jumpIn) {
        fpmSlot.originalAnimalPos = FrontSpot(0);
        Run(run);
        return;
    }
    // A position of exactly zero is treated as not set.
    if (fpmSlot.originalAnimalPos == engine::Vec3{0, 0, 0}) fpmSlot.originalAnimalPos = FrontSpot(0);
    JumpTo(animal, SlotPoint(), [this, run](bool success) {
        if (run != run_ || leaving_) return;
        if (success)
            Run(run);
        else
            End(false);
    });
}

void Fridge::Run(int run) {
    GrownAnimal* animal = fpmSlot.activeAnimal.get();
    // Nothing starts if the visit ended or the place was emptied before the creature got in.
    if (run != run_ || !animal) return;
    animal->PlayAnimation("movement/bodyRightRun01", true, AnimationTrack::TrackBody, nullptr);
    const int speed = animal->GetParamValue(ANIMAL_PARAMS::SLOW_FAST);
    PlayTrack(0, "track 0 timer up", false, true);
    PlayTrack(7, "track 7 Fluffin power " + std::to_string(speed), false, true);
    PlayTrack(8, "track 8 wheel active", true, true);
    wheelTurning_ = true;
    // After a failed visit the wheel stops only after a delay, so its sound may still be playing
    // when the next creature gets in; the check avoids a second loop.
    if (!wheelActiveSO) wheelActiveSO = SoundManager::Play(transform(), &wheelActive, true);
    StartProduct(run, CalculateTimeForNextItem(fpmSlot));
}

void Fridge::StartProduct(int run, int seconds) {
    // The timer runs beside the countdown routine. The routine drives the shelves during play,
    // while the timer's target time is what GiveOfflineCompletedReward measures the absence from.
    if (TimerManager* timers = TimerManager::Instance.get()) {
        bool wasCompleted = false;
        if (auto timer = timers->AddTimer(_TIMER_KEY, engine::TimeSpan::FromSeconds(seconds), TimerAddRule::OverrideTime,
                                          wasCompleted))
            timer->StartTimer();
    }
    runningRoutine = StartRoutine(TimerFor(seconds, run));
}

engine::Routine Fridge::TimerFor(int seconds, int run) {
    if (textTransform) textTransform->gameObject()->SetActive(true);
    // Each number is shown for one second, so 15 counts down to 1 in 15 seconds before the 0
    // appears.
    for (int n = seconds; n >= 1; --n) {
        ShowCountdown(n);
        co_await engine::WaitSeconds{1};
    }
    ShowCountdown(0);
    // Cleared before ProductStep, which may store the next countdown's routine here; clearing it
    // afterwards would lose that one, and End could no longer stop it.
    runningRoutine = 0;
    ProductStep(run);
}

void Fridge::ShowCountdown(int seconds) {
    // Minutes and seconds go to separate texts: 75 shows as 01 and 15.
    if (timerTextMin) timerTextMin->SetText(TwoDigits(seconds / 60));
    if (timerTextSec) timerTextSec->SetText(TwoDigits(seconds % 60));
}

void Fridge::ProductStep(int run) {
    if (run != run_ || leaving_ || !fpmSlot.activeAnimal) return;
    if (TimerManager* timers = TimerManager::Instance.get())
        if (auto timer = timers->GetTimer(_TIMER_KEY)) timer->StopTimer(false);
    // Only the first foodItemSlotCount shelves are filled by the machine.
    const int count = std::min(foodItemSlotCount, static_cast<int>(foodItemSlots.size()));
    int shelf = -1;
    for (int i = 0; i < count && shelf < 0; ++i)
        if (!IsShelfFilled(i)) shelf = i;
    // With no empty shelf left, the work counts as done and the creature leaves with success.
    if (shelf < 0) {
        runningRoutine = 0;
        Leave(run, true);
        return;
    }
    const int track = shelf + 1;
    PlayTrack(track, "track " + std::to_string(track) + " food slot " + std::to_string(track), false, false);
    SoundManager::Play(transform(), &foodSlotSound);
    engine::Ref<FoodItemSlot> target(foodItemSlots[static_cast<std::size_t>(shelf)]);
    engine::Ref<Fridge> self(this);
    // The food appears a little after the track starts. The fridge or shelf may be gone by then,
    // so the callback holds references and checks both.
    Invoke("FillShelf", FILL_DELAY, [self, target] {
        Fridge* fridge = self.get();
        FoodItemSlot* filled = target.get();
        if (!fridge || !filled) return;
        filled->ChangeSprite(AdultFoodSprite(RandomAdultFood()));
        // The flag must be set before saving, because the record writes an unfilled shelf as
        // empty.
        filled->spawnedItem = true;
        fridge->UpdateSaveData();
    });
    // The chosen shelf is not marked filled until the delayed call, so only those after it are
    // checked. The ones before it were filled, or they would have been chosen: with four shelves
    // and shelf 1 chosen, 2 and 3 are checked.
    bool laterEmpty = false;
    for (int i = shelf + 1; i < count; ++i) laterEmpty |= !IsShelfFilled(i);
    if (laterEmpty) {
        StartProduct(run, CalculateTimeForNextItem(fpmSlot));
        return;
    }
    runningRoutine = 0;
    Leave(run, true);
}

void Fridge::Leave(int run, bool success) {
    GrownAnimal* animal = fpmSlot.activeAnimal.get();
    if (run != run_ || !animal) return;
    // From here a late entry callback or product step does nothing, and a further interrupt starts
    // no second jump.
    leaving_ = true;
    if (FPMManager* machines = FPMManager::Instance.get()) machines->ReleaseEntry(animal->GetAnimalKey());
    JumpTo(animal, fpmSlot.originalAnimalPos, [this, run, success](bool jumped) {
        // Success needs both a finished job and a completed jump out.
        if (run == run_) End(success && jumped);
    });
}

void Fridge::End(bool success) {
    // Raised first, so callbacks still pending from this visit find a different number and do
    // nothing.
    ++run_;
    leaving_ = false;
    // Read before Complete, which clears the creature from the slot.
    GrownAnimal* animal = fpmSlot.activeAnimal.get();
    if (animal)
        if (FPMManager* machines = FPMManager::Instance.get()) machines->ReleaseEntry(animal->GetAnimalKey());
    if (runningRoutine) StopRoutine(runningRoutine);
    runningRoutine = 0;
    // The run's own state is reset before this call, because the completion may start a new visit
    // at once.
    fpmSlot.Complete(success);
    // Drops a stop still waiting from an earlier visit, so at most one is pending.
    CancelInvoke("StopFPMAnimation");
    if (success) {
        StopFPMAnimation();
        return;
    }
    engine::Ref<Fridge> self(this);
    // The delay lets another creature take over while the wheel is still turning; StopFPMAnimation
    // then finds the place occupied and leaves everything on.
    Invoke("StopFPMAnimation", STOP_DELAY, [self] {
        if (Fridge* fridge = self.get()) fridge->StopFPMAnimation();
    });
}

void Fridge::StopFPMAnimation() {
    // A new creature may have got in since the stop was scheduled.
    if (fpmSlot.activeAnimal) return;
    PlayTrack(0, "track 0 timer down", false, true);
    if (textTransform) textTransform->gameObject()->SetActive(false);
    PlayTrack(7, "track 7 Fluffin power off", false, true);
    PlayTrack(8, "track 8 wheel off", true, true);
    wheelTurning_ = false;
    if (SoundObject* wheel = wheelActiveSO.get()) {
        wheel->Stop();
        // Must be emptied, or the next Run would take the wheel sound as still playing and not
        // start it.
        wheelActiveSO.reset();
        SoundManager::Play(transform(), &wheelStopping);
    }
}

// The caller's callback runs once on either path, without waiting for the exit jump. A creature
// still running is ended at once when the interrupt is instant; otherwise its countdown stops and
// it jumps out in front, and End follows when that jump reports back.
void Fridge::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    if (!animal || fpmSlot.activeAnimal.get() != animal) {
        platform::Log::Warning("Fridge - Interrupt - the creature is not running the fridge");
        if (callback) callback();
        return;
    }
    // Stored on the slot because the drop callback in ActivateFPM reads it to choose between
    // ending on the spot and jumping out.
    fpmSlot.interruptIsInstant = instant;
    if (instant) {
        // A creature still getting in, or already jumping out, ends through that jump's failure.
        if (runningRoutine) End(false);
    } else if (!leaving_) {
        const int run = run_;
        leaving_ = true;
        // Stops the countdown, so no food is made while the creature jumps out.
        if (runningRoutine) StopRoutine(runningRoutine);
        runningRoutine = 0;
        const engine::Vec3 at = transform()->position();
        JumpTo(animal, {at.x, at.y, at.z - 1}, [this, run](bool success) {
            if (run != run_) return;
            if (!success) platform::Log::Error("Fridge - Failed EndInteraction Jump: callback returned with failure.");
            // Ended either way: the slot never keeps a creature that has gone on.
            End(false);
        });
    }
    if (callback) callback();
}

// ---- Shelf record and the time away ----

std::vector<std::string> Fridge::ShelfFields() const {
    std::vector<std::string> fields;
    // Each shelf writes a field, even when empty or gone, which keeps fields and shelf indexes
    // aligned.
    for (const auto& shelf : foodItemSlots) fields.push_back(shelf && shelf->spawnedItem ? shelf->FoodKey() : std::string());
    return fields;
}

void Fridge::UpdateSaveData() { SavedData::SetString(KEY_SAVEDATA, Join(ShelfFields())); }

void Fridge::GiveOfflineCompletedReward(const std::string& animalKey) {
    TimerManager* timers = TimerManager::Instance.get();
    std::shared_ptr<Timer> timer = timers ? timers->GetTimer(_TIMER_KEY) : nullptr;
    // Without a timer there is no absence to measure, so neither the shelves nor the creature are
    // touched.
    if (!timer) return;
    // The place is empty after a restart: 15 s a product.
    const std::int64_t t = CalculateTimeForNextItem(fpmSlot);
    // The budget is the time since the running product was due, plus one product if it finished.
    // At 40 s past the target it is 40 + 15 = 55; three empty shelves take 15 each and leave 10,
    // so a fourth stays empty. Before the target it is negative and nothing is made.
    std::int64_t budget = engine::WallClock::Current()->UtcNowUnixSecondsWhole() - timer->GetTargetTime();
    if (timer->IsDone()) budget += t;
    const std::optional<std::string> saved = SavedData::GetString(KEY_SAVEDATA, std::nullopt);
    // No record yet: every shelf is empty.
    std::vector<std::string> fields = saved ? engine::SplitFields(*saved) : std::vector<std::string>(foodItemSlots.size());
    // A record shorter than the shelf list is padded with empty fields.
    if (fields.size() < foodItemSlots.size()) fields.resize(foodItemSlots.size());
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(foodItemSlotCount, 0)), fields.size());
    bool roomLeft = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!fields[i].empty()) continue;
        if (t < budget) {
            fields[i] = RandomAdultFood();
            budget -= t;
        } else {
            roomLeft = true;
        }
    }
    SavedData::SetString(KEY_SAVEDATA, Join(fields));
    // The shelves may already show the old record: what the time away made shows now too.
    FillShelves(fields);
    // With an empty shelf left the creature goes back in to carry on; otherwise its entry is
    // released, as there is no work left.
    if (roomLeft)
        SetAnimalIntoMachine(animalKey);
    else if (FPMManager* machines = FPMManager::Instance.get())
        machines->ReleaseEntry(animalKey);
}

void Fridge::SetAnimalIntoMachine(const std::string& animalKey) {
    machines::PutBack(*this, ACTIVATE_FPM, animalKey, FrontSpot(-4),
                      [this](GrownAnimal* animal, Completion done) { ActivateFPM(animal, std::move(done)); });
}

// ---- Door ----

bool Fridge::OpenFridgeDoor() {
    // While the door is still moving the call changes nothing and returns the current state, so
    // quick clicks cannot cut the movement short.
    if (doorTrackEntry && !doorTrackEntry->isComplete() && !doorTrackEntry->isDisposed()) return doorOpen_;
    const bool opening = !doorOpen_;
    if (skeletonAnimation && skeletonAnimation->state())
        doorTrackEntry = skeletonAnimation->state()->SetAnimation(9, opening ? "track 9 door open" : "track 9 door close", false);
    SoundManager::Play(transform(), opening ? &openSound : &closeSound);
    // The two shifts cancel out, so the collider is back at its starting centre after each opening
    // and closing.
    if (fridgeCollider) fridgeCollider->SetCenter(fridgeCollider->center() + engine::Vec3{0, 0, opening ? 0.5f : -0.5f});
    doorOpen_ = opening;
    // Each opening gets the full time before the door shuts by itself.
    if (opening) doorOpenTime = DoorTimeLimit;
    if (FridgeDoorClick* door = fridgeDoor.get()) {
        if (opening)
            door->HandleDoorOpening();
        else
            door->HandleDoorClosing();
    }
    return doorOpen_;
}

void Fridge::Update() {
    if (wheelTurning_ && wheelArt) {
        engine::Vec3 angles = wheelArt->localEulerAngles();
        // Scaled by frame time, so the wheel turns at the same speed at any frame rate.
        angles.z -= WHEEL_TURN_SPEED * engine::Time::deltaTime();
        wheelArt->SetLocalEulerAngles(angles);
    }
    dropHints.Update(*this, fpmSlot, HintAnchor(), renderer && renderer->isVisible());

    // The remaining time runs down only while the door is open.
    if (doorOpen_ && doorOpenTime > 0) {
        doorOpenTime -= engine::Time::deltaTime();
        if (doorOpenTime <= 0) {
            if (FridgeDoorClick* door = fridgeDoor.get()) door->HandleDoorClosing();
            // The call toggles, and the door is open here, so it closes.
            OpenFridgeDoor();
        }
    }
}

void Fridge::OnBecameVisible() { dropHints.OnBecameVisible(*this, fpmSlot, HintAnchor()); }

void Fridge::OnBecameInvisible() { dropHints.OnBecameInvisible(HintAnchor()); }

// Queued animations wait for the one already on the track, while others replace it at once.
// Without a skeleton nothing plays, and the fridge's logic goes on regardless.
void Fridge::PlayTrack(int track, const std::string& name, bool loop, bool queue) {
    engine::AnimationState* state = skeletonAnimation ? skeletonAnimation->state() : nullptr;
    if (!state) return;
    if (queue)
        state->AddAnimation(track, name, loop, 0);
    else
        state->SetAnimation(track, name, loop);
}
