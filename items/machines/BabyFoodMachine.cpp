/*
 * Runs a machine in which an adult turns a wheel to make bottles of baby food, hands the bottles
 * out to a finger, and lets hungry kids wait beside it. ActivateFPM puts the adult in; a countdown
 * and a bottle routine then follow one another until foodItemSlots bottles stand ready and Leave
 * makes it jump out. A run finishes in End or in LostCreature, which raise run_; jump and
 * countdown callbacks compare the number they captured, so a late one cannot touch a newer run.
 * The bottle count is saved whenever a bottle is added or taken, and ShowBottles redraws it.
 */
#include "items/machines/BabyFoodMachine.h"

#include <algorithm>
#include <cstdint>

#include "creatures/GrownAnimal.h"
#include "creatures/IAnimalAI.h"
#include "creatures/IHouseForCreatures.h"
#include "creatures/Tutorial.h"
#include "creatures/ai/AnimalAI.h"
#include "creatures/ai/ObjectOfInterest.h"
#include "creatures/animation/AnimationTrack.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "engine/ui/Text.h"
#include "foundation/common/StoryTimeEvents.h"
#include "foundation/save/SavedData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "foundation/timer/TimerManager.h"
#include "foundation/touch/TouchControls.h"
#include "items/IHouseForItems.h"
#include "items/food/Food.h"
#include "items/food/FoodItemManagerData.h"
#include "items/machines/FPMManager.h"
#include "items/machines/MachineRestore.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
const bool kRegistered = Entry::Register<BabyFoodMachine>(BabyFoodMachine::ACTIVATE_FPM, &BabyFoodMachine::ActivateFPM) &&
                         Entry::Register<BabyFoodMachine>(BabyFoodMachine::ACTIVATE_ASK_FOR_FOOD,
                                                          &BabyFoodMachine::ActivateAskForFood) &&
                         Entry::Register<BabyFoodMachine>(BabyFoodMachine::STORYTIME_ACTIVATE_FPM,
                                                          &BabyFoodMachine::StorytimeActivateFPM);

/// Seconds of the product time without a creature, and the base of the creature's own.
constexpr int kProductSeconds = 15;
/// The tutorial stage from which a restored creature goes back into the machine.
constexpr int kPlayFirstMinigame = 6;

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
}  // namespace

AttachmentData BabyFoodMachine::BottleAttachment(int k) {
    static const char* const places[] = {"right", "middle", "left"};
    const std::string place = places[std::clamp(k, 1, 3) - 1];
    return {"default", "bottle " + place + " target", "bottle " + place};
}

// ---- Creation ----

void BabyFoodMachine::Awake() {
    (void)kRegistered;
    ItemBase::Awake();
    if (FPMManager* machines = FPMManager::Instance.get()) machines->RegisterFPM(this);
    if (IHouseForItems* house = engine::Service<IHouseForItems>::Get()) house->SetBabyFoodMachine(this);
}

void BabyFoodMachine::OnDestroy() {
    if (IHouseForItems* house = engine::Service<IHouseForItems>::Get()) house->ForgetBabyFoodMachine(this);
}

void BabyFoodMachine::Start() {
    // The limit must not exceed MAX_BOTTLES. SpawnBottle refuses to go beyond that number, so with
    // a larger limit activeFoodItems would stay below foodItemSlots for ever and the adult in the
    // wheel would never be sent out.
    foodItemSlots = std::clamp(foodItemSlots, 0, MAX_BOTTLES);
    const int saved = SavedData::GetInt(KEY_SAVEDATA_BOTTLES, 0);
    activeFoodItems = std::clamp(saved, 0, MAX_BOTTLES);
    if (activeFoodItems != saved) {
        platform::Log::Error(std::string(KEY_SAVEDATA_BOTTLES) + " = " + std::to_string(saved) + " is out of range; " +
                             std::to_string(activeFoodItems) + " bottles are kept");
        SavedData::SetInt(KEY_SAVEDATA_BOTTLES, activeFoodItems);
    }
    ShowBottles();
}

// Draws the count as separate pictures and as skeleton attachments, and needs neither to be
// present. Pictures are indexed from 0 and attachments from 1, so a count of 2 shows pictures 0
// and 1 and fills bottles 1 and 2.
void BabyFoodMachine::ShowBottles() {
    for (std::size_t k = 0; k < bottlePictures.size(); ++k)
        if (engine::GameObject* picture = bottlePictures[k].get()) picture->SetActive(static_cast<int>(k) < activeFoodItems);
    engine::Skeleton* skeleton = skeletonAnimation ? skeletonAnimation->skeleton() : nullptr;
    if (!skeleton) return;
    for (int k = 1; k <= MAX_BOTTLES; ++k) {
        const AttachmentData bottle = BottleAttachment(k);
        skeleton->SetAttachment(bottle.slotName, k <= activeFoodItems ? bottle.attachmentName : "");
    }
}

// ---- Bottles ----

void BabyFoodMachine::GiveReward() {
    // A fourth bottle has no place on the machine and would be lost when pulled out.
    if (activeFoodItems >= MAX_BOTTLES) return;
    SpawnBottle();
}

void BabyFoodMachine::SpawnBottle() {
    if (activeFoodItems >= MAX_BOTTLES) return;
    ++activeFoodItems;
    SavedData::SetInt(KEY_SAVEDATA_BOTTLES, activeFoodItems);
    ShowBottles();
}

// Pulls one bottle out as a loose Food under the finger and returns it, or null when none is left.
// Without a usable template the object is built here, with a picture and a collider.
Food* BabyFoodMachine::BottleClick(engine::Vec3 screenPos) {
    if (activeFoodItems <= 0) return nullptr;
    engine::GameObject* object = foodItemTemplate ? engine::Instantiate(*foodItemTemplate) : nullptr;
    if (!object) {
        object = engine::GameObject::Create("Bottle");
        engine::GameObject::Create("Picture", object->transform())->AddComponent<engine::SpriteRenderer>();
        // A finger picks the bottle by its collider, around the point it was pulled out at.
        auto* collider = object->AddComponent<engine::BoxCollider>();
        collider->SetIsTrigger(true);
        collider->SetCenter({0, 0.3f, 0});
        collider->SetSize({1.2f, 1.4f, 0.4f});
    }
    engine::Camera* camera = engine::Camera::main();
    engine::Vec3 worldPos = camera ? camera->ScreenToWorldPoint({screenPos.x, screenPos.y, 0}) : screenPos;
    Food* food = object->GetComponent<Food>();
    if (!food) food = object->AddComponent<Food>();
    worldPos.z = transform()->position().z - 0.1f;
    const std::vector<std::string> kidFood = FoodItemManagerData::KidFoodKeys();
    const std::string key = kidFood.empty() ? Food::MILK_FOOD_KEY
                                            : kidFood[static_cast<std::size_t>(engine::Random::Current().Range(0, static_cast<int>(kidFood.size())))];
    if (FoodItemManagerData* catalogue = FoodItemManagerData::Instance())
        if (auto* picture = object->GetComponentInChildren<engine::SpriteRenderer>(true))
            picture->SetSprite(catalogue->GetValue(key).sprite);
    food->foodSlot.canEatKid = true;
    food->Init(worldPos, key);
    --activeFoodItems;
    SavedData::SetInt(KEY_SAVEDATA_BOTTLES, activeFoodItems);
    ShowBottles();
    // Clears the slide animation of the bottle just taken. MakeBottleRoutine plays bottle c on
    // track c + 1; the count has already dropped by one here, so the same track is activeFoodItems
    // + 2. Taking the third bottle leaves 2 and clears track 4.
    if (skeletonAnimation && skeletonAnimation->state()) skeletonAnimation->state()->SetEmptyAnimation(activeFoodItems + 2, 0);
    if (TouchControls* touches = TouchControls::Instance.get())
        if (auto touch = touches->GetClosestTouch({screenPos.x, screenPos.y})) touches->AssignDragObjectToTouch(*touch, food->transform());
    // No finger took it (touches went off): it falls to the floor rather than hang in the air.
    if (!food->dragging) food->OnDragCanceled(screenPos);
    if (activeFoodItems == 0)
        if (ITutorial* tutorial = engine::Service<ITutorial>::Get()) tutorial->HideFeedBabyHint();
    return food;
}

// Whole seconds for one bottle, cut off by the integer division: a SLOW_FAST of 1 gives 15 * 16 /
// 16 = 15, and 9 gives 15 * 8 / 16 = 7. A higher value means a faster creature; an empty place
// counts as the full 15.
int BabyFoodMachine::CalculateTimeForNextItem(const FPMSlot& slot) const {
    GrownAnimal* animal = slot.activeAnimal.get();
    if (!animal) return kProductSeconds;
    const int speed = animal->GetParamValue(ANIMAL_PARAMS::SLOW_FAST);
    return kProductSeconds * (17 - speed) / 16;
}

// ---- Touches on the body ----

void BabyFoodMachine::OnClickStart(engine::Vec3 touchPos) {
    tapTravel.Start(touchPos);
}

void BabyFoodMachine::OnClickContinue(engine::Vec3 touchPos) {
    tapTravel.Continue(touchPos, maxDrag);
}

void BabyFoodMachine::OnClickEnd(engine::Vec3) {
    if (!tapTravel.IsTap(maxDrag) || fpmSlot.activeAnimal || !skeletonAnimation) return;
    engine::AnimationState* state = skeletonAnimation->state();
    if (!state) return;
    // Quick taps do not restart the reaction: track 7 gets a new one only when the last has played
    // to its end.
    auto current = state->GetCurrent(7);
    if (!current || current->isComplete()) state->SetAnimation(7, "track 7 player tap", false);
}

// ---- Availability and intents ----

bool BabyFoodMachine::CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) {
    if (!animal) return false;
    if (animal->IsAdult() && target == ACTIVATE_FPM) {
        if (!machineActive || activeFoodItems >= foodItemSlots || fpmSlot.activeAnimal) return false;
        // Left to itself, an adult makes bottles only while someone will drink them; the child
        // may always put one in.
        if (animal->bodyState() != GrownAnimal::ANIMAL_BODY_STATE::Dragging && !SomeoneToFeed()) return false;
        // With checkIntent a place reserved for another creature counts as taken, while the one
        // that reserved it still passes. ActivateFPM asks without it, so a creature dropped in by
        // hand is not turned away by someone else's reservation.
        return !checkIntent || !fpmSlot.intendedAnimal || fpmSlot.intendedAnimal.get() == animal;
    }
    return animal->IsKid() && target == ACTIVATE_ASK_FOR_FOOD;
}

bool BabyFoodMachine::SomeoneToFeed() {
    const AnimalManager* registry = AnimalManager::Instance.get();
    if (!registry) return true;
    using Stage = AnimalManager::AnimalStage;
    return registry->AnimalCountOfStage(Stage::Egg) + registry->AnimalCountOfStage(Stage::Baby) +
               registry->AnimalCountOfStage(Stage::Kid) > 0;
}

void BabyFoodMachine::DeclareIntent(GrownAnimal* animal, const std::string& target) {
    if (CheckAvailability(animal, target, true)) fpmSlot.intendedAnimal = animal;
}

void BabyFoodMachine::RemoveIntent(GrownAnimal* animal) {
    if (animal && fpmSlot.intendedAnimal.get() == animal) fpmSlot.intendedAnimal = nullptr;
}

// ---- The adult's run ----

engine::Vec3 BabyFoodMachine::SlotPoint() const {
    engine::Vec3 point = transform()->position();
    if (!fpmSlot.bone.empty() && skeletonAnimation)
        if (auto bone = skeletonAnimation->BoneWorldPosition(fpmSlot.bone)) point = *bone;
    return point + fpmSlot.positionOffset;
}

engine::Vec3 BabyFoodMachine::FrontSpot() const {
    const engine::Vec3 at = transform()->position();
    return {at.x, housefloor::LiveFloorYFromZ(at.z - 1.5f), at.z - 1.5f};
}

void BabyFoodMachine::JumpTo(GrownAnimal* animal, engine::Vec3 point, std::function<void(bool)> done) {
    animal->Jump(point, -1, -1, false, JumpLandingType::Instant, std::move(done), nullptr, JUMP_SOUND, LANDING_SOUND);
}

// Starts a run: fills the slot, takes a new run number and brings the adult in by drop, by jump
// or, when the slot allows neither, without any movement. On a refusal onComplete gets false at
// once; otherwise the slot keeps it until End calls Complete.
void BabyFoodMachine::ActivateFPM(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    if (!CheckAvailability(animal, ACTIVATE_FPM, false)) {
        animal->GetInterrupted(true, nullptr);
        if (onComplete) onComplete(animal, false);
        return;
    }
    fpmSlot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    AnalyticsWrapper::TrackEventOnce("Used Baby Food Machine", "Used Baby Food Machine");
    CancelInvoke("StopFPMAnimation");
    leaving_ = false;
    storyRun_ = false;
    const int run = ++run_;
    const bool dragged = animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging;
    const engine::Vec3 at = animal->transform()->position();
    // A creature dropped by a finger was hanging in the air, so it later leaves to the floor
    // before the machine and not back to the drop point.
    fpmSlot.originalAnimalPos = FrontSpot();
    // A creature that jumps in from where it stands jumps back there.
    if (!(fpmSlot.dropIn && dragged) && fpmSlot.jumpIn && at != engine::Vec3{0, 0, 0}) fpmSlot.originalAnimalPos = at;
    engine::Ref<GrownAnimal> who(animal);
    auto entered = [this, run, who](bool success) {
        // The drop or jump can finish after the run has ended or been interrupted. The machine
        // must not start then for a creature that is gone or on its way out.
        if (run != run_ || leaving_) return;
        if (!success) {
            End(false);
            return;
        }
        if (FPMManager* machines = FPMManager::Instance.get()) machines->RecordEntry(this, who.get());
        Run(run);
    };
    if (fpmSlot.dropIn && dragged) {
        animal->DropInto(SlotPoint(), entered, DROP_SPEED);
    } else if (fpmSlot.jumpIn) {
        JumpTo(animal, SlotPoint(), entered);
    } else {
        Run(run);
    }
}

void BabyFoodMachine::StartRunning(GrownAnimal* animal) {
    animal->PlayAnimation("movement/bodyRightRun01", true, AnimationTrack::TrackBody, nullptr);
    const int speed = animal->GetParamValue(ANIMAL_PARAMS::SLOW_FAST);
    PlayTrack(0, "track 0 timer up", false, true);
    PlayTrack(6, "track 6 Fluffin power " + std::to_string(speed), false, true);
    PlayTrack(5, "track 5 machine active", true, true);
    wheelTurning_ = true;
    if (!wheelActiveSO) wheelActiveSO = SoundManager::Play(transform(), &wheelActive, true);
}

void BabyFoodMachine::Run(int run) {
    GrownAnimal* animal = fpmSlot.activeAnimal.get();
    if (run != run_ || !animal) return;
    StartRunning(animal);
    // A bottle still being made starts the next product when it is added.
    if (!makingBottle_) StartProduct(run, CalculateTimeForNextItem(fpmSlot));
}

// One product is timed twice with the same seconds. The named timer holds the target time that
// GiveOfflineCompletedReward reads after a restart; the routine drives the display and, while the
// app runs, decides when the product is finished.
void BabyFoodMachine::StartProduct(int run, int seconds) {
    if (TimerManager* timers = TimerManager::Instance.get()) {
        bool wasCompleted = false;
        if (auto timer = timers->AddTimer(_TIMER_KEY, engine::TimeSpan::FromSeconds(seconds), TimerAddRule::OverrideTime,
                                          wasCompleted))
            timer->StartTimer();
    }
    if (runningRoutine) StopRoutine(runningRoutine);
    runningRoutine = StartRoutine(TimerFor(seconds, [this, run] { CountdownEnd(run); }));
}

// Shows each remaining second, then calls the callback: from 15 seconds, 15 appears at once, 1 a
// second before the end, and 0 together with the callback. The callback is taken by value because
// the coroutine keeps it across the waits, after the caller has returned.
engine::Routine BabyFoodMachine::TimerFor(int seconds, std::function<void()> then) {
    if (textTransform) textTransform->gameObject()->SetActive(true);
    for (int n = seconds; n >= 1; --n) {
        ShowCountdown(n);
        co_await engine::WaitSeconds{1};
        SoundManager::Play(transform(), &counterNumberChange);
    }
    ShowCountdown(0);
    // Cleared before the callback, so that code reached from it sees no running countdown and does
    // not try to stop the one that is calling it.
    runningRoutine = 0;
    if (then) then();
}

void BabyFoodMachine::ShowCountdown(int seconds) {
    if (timerTextMin) timerTextMin->SetText(TwoDigits(seconds / 60));
    if (timerTextSec) timerTextSec->SetText(TwoDigits(seconds % 60));
}

void BabyFoodMachine::CountdownEnd(int run) {
    if (run != run_ || leaving_ || !fpmSlot.activeAnimal) return;
    if (activeFoodItems >= foodItemSlots) {
        Leave(run);
        return;
    }
    if (TimerManager* timers = TimerManager::Instance.get())
        if (auto timer = timers->GetTimer(_TIMER_KEY)) timer->StopTimer(false);
    MakeBottle([this, run] { BottleAdded(run); });
}

void BabyFoodMachine::MakeBottle(std::function<void()> added) {
    makingBottle_ = true;
    PlayTrack(1, "track 1 bottle making", false, false);
    StopSound(bottleMakingSO);
    bottleMakingSO = SoundManager::Play(transform(), &bottleMaking, true);
    StartRoutine(MakeBottleRoutine(std::move(added)));
}

engine::Routine BabyFoodMachine::MakeBottleRoutine(std::function<void()> added) {
    // The animation's length when the skeleton has it; a bottle is added even when its creature
    // has left meanwhile.
    float seconds = BOTTLE_MAKING_SECONDS;
    if (engine::AnimationState* state = skeletonAnimation ? skeletonAnimation->state() : nullptr)
        if (auto entry = state->GetCurrent(1); entry && entry->animationName() == "track 1 bottle making")
            seconds = entry->animationEnd;
    co_await engine::WaitSeconds{seconds};
    makingBottle_ = false;
    SpawnBottle();
    // Read after SpawnBottle, so c is the number of the newest bottle: the third one plays "track
    // 4 bottle slide 3". Track 1 belongs to the making animation, and the slides use tracks 2 to
    // 4.
    const int c = activeFoodItems;
    PlayTrack(c + 1, "track " + std::to_string(c + 1) + " bottle slide " + std::to_string(c), false, false);
    StopSound(bottleMakingSO);
    SoundManager::Play(transform(), &bottleSlide);
    if (added) added();
}

void BabyFoodMachine::BottleAdded(int run) {
    if (run != run_ || leaving_ || !fpmSlot.activeAnimal) return;
    // Room left means another product by the same adult. With foodItemSlots at 3 the second bottle
    // starts a new countdown and the third sends the adult out.
    if (activeFoodItems < foodItemSlots)
        StartProduct(run, CalculateTimeForNextItem(fpmSlot));
    else
        Leave(run);
}

void BabyFoodMachine::Leave(int run) {
    GrownAnimal* animal = fpmSlot.activeAnimal.get();
    if (run != run_ || !animal) return;
    leaving_ = true;
    // Released before the jump, not at its end: if the app closes in mid-air, the adult is not put
    // back into a machine it was leaving.
    if (FPMManager* machines = FPMManager::Instance.get()) machines->ReleaseEntry(animal->GetAnimalKey());
    JumpTo(animal, fpmSlot.originalAnimalPos, [this, run](bool jumped) {
        if (run == run_) End(jumped);
    });
}

// Closes a run in a fixed order. The run number goes up first, so that callbacks still under way
// no longer match; then the registry entry, the flags and the countdown are cleared, and only
// after that does Complete report the result.
void BabyFoodMachine::End(bool success) {
    GrownAnimal* animal = fpmSlot.activeAnimal.get();
    if (!animal) return;
    ++run_;
    leaving_ = false;
    if (!storyRun_)
        if (FPMManager* machines = FPMManager::Instance.get()) machines->ReleaseEntry(animal->GetAnimalKey());
    storyRun_ = false;
    if (runningRoutine) StopRoutine(runningRoutine);
    runningRoutine = 0;
    fpmSlot.Complete(success);
    engine::Ref<BabyFoodMachine> self(this);
    machines::StopFPMAnimation(*this, success, STOP_DELAY, [self] {
        if (BabyFoodMachine* machine = self.get()) machine->StopFPMAnimation();
    });
}

void BabyFoodMachine::StopFPMAnimation() {
    // Another adult may have come in during the delay; its run must not lose the wheel and the
    // display.
    if (fpmSlot.activeAnimal) return;
    StopMachine();
}

void BabyFoodMachine::StopMachine() {
    PlayTrack(0, "track 0 timer down", false, true);
    if (textTransform) textTransform->gameObject()->SetActive(false);
    PlayTrack(5, "track 5 machine off", true, true);
    PlayTrack(6, "track 6 Fluffin power off", false, true);
    wheelTurning_ = false;
    if (wheelActiveSO) {
        StopSound(wheelActiveSO);
        SoundManager::Play(transform(), &wheelStopping);
    }
}

void BabyFoodMachine::StopSound(engine::Ref<SoundObject>& sound) {
    if (SoundObject* playing = sound.get()) playing->Stop();
    sound.reset();
}

void BabyFoodMachine::PlayTrack(int track, const std::string& name, bool loop, bool queue) {
    engine::AnimationState* state = skeletonAnimation ? skeletonAnimation->state() : nullptr;
    if (!state) return;
    if (queue)
        state->AddAnimation(track, name, loop, 0);
    else
        state->SetAnimation(track, name, loop);
}

// ---- Interruptions ----

bool BabyFoodMachine::Dequeue(GrownAnimal* animal, bool success) {
    // Takes a waiting kid off the list and reports its result; false means it was not waiting
    // here. Interrupt relies on that to tell kids from the adult in the wheel.
    for (auto it = foodAskingAnimalList.begin(); it != foodAskingAnimalList.end(); ++it) {
        if (it->first.get() != animal) continue;
        Completion done = std::move(it->second);
        foodAskingAnimalList.erase(it);
        if (animal && animal->interactingItem.get() == this) animal->interactingItem = nullptr;
        if (done) done(animal, success);
        return true;
    }
    return false;
}

// Takes out a waiting kid at once, and an adult either at once or with a jump. The callback is
// called on each path, immediately or when the jump reports back, even if the creature is not at
// the machine.
void BabyFoodMachine::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    if (Dequeue(animal, false)) {
        if (callback) callback();
        return;
    }
    if (!animal || fpmSlot.activeAnimal.get() != animal) {
        platform::Log::Warning("BabyFoodMachine - Interrupt - the creature is not at the machine");
        if (callback) callback();
        return;
    }
    if (instant) {
        fpmSlot.interruptIsInstant = true;
        End(false);
        if (callback) callback();
        return;
    }
    if (leaving_) {
        // Already on its way out: that jump ends the run.
        if (callback) callback();
        return;
    }
    // The countdown is stopped before the jump so that no bottle is begun for an adult on its way
    // out. The run number stays until End, so the jump's callback can still match it.
    const int run = run_;
    leaving_ = true;
    if (runningRoutine) StopRoutine(runningRoutine);
    runningRoutine = 0;
    const engine::Vec3 at = transform()->position();
    JumpTo(animal, {at.x, at.y, at.z - 1}, [this, run, callback](bool success) {
        if (run == run_) {
            if (!success) platform::Log::Error("BabyFoodMachine - Failed EndInteraction Jump: callback returned with failure.");
            // Ended either way: the place never keeps a creature that has gone on, and the
            // interrupting side hears back.
            End(false);
        }
        if (callback) callback();
    });
}

// ---- A kid asking for food ----

void BabyFoodMachine::ActivateAskForFood(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    animal->interactingItem = this;
    // The kid is on the list from the start of its walk, so Interrupt can already find it there.
    // Its completion stays in the entry until Dequeue, which a failed walk, an interruption and
    // the end of the wait all go through.
    foodAskingAnimalList.emplace_back(animal, std::move(onComplete));
    const engine::Vec3 at = transform()->position();
    const float x = at.x + foodAskingOffset.x + engine::Random::Range(-3.0f, 3.0f);
    const float z = at.z + foodAskingOffset.z + engine::Random::Range(-2.5f, 2.5f);
    engine::Ref<BabyFoodMachine> self(this);
    engine::Ref<GrownAnimal> kid(animal);
    animal->WalkTo(
        {x, housefloor::LiveFloorYFromZ(z), z},
        [self, kid](bool arrived) {
            BabyFoodMachine* machine = self.get();
            GrownAnimal* asking = kid.get();
            if (!machine || !asking) return;
            if (!arrived) {
                machine->Dequeue(asking, false);
                return;
            }
            // An interruption during the walk has already removed the kid. Showing the bubble then
            // would have it ask after its request was closed.
            bool queued = false;
            for (const auto& entry : machine->foodAskingAnimalList) queued |= entry.first.get() == asking;
            if (!queued) return;
            if (!storytime::IsPlaying() && !asking->IsBubbleShowing()) {
                if (ITutorial* tutorial = engine::Service<ITutorial>::Get()) tutorial->ShowFeedBabyHint(asking->transform());
                if (IHouseForCreatures* house = engine::Service<IHouseForCreatures>::Get())
                    asking->ShowBubble(house->HungerEmoticon(false), ASK_SECONDS, nullptr);
            }
            // The idle lasts as long as the bubble. If the kid has been dequeued before it ends,
            // Dequeue finds no entry and nothing is reported again.
            asking->IdleInPlace(false, ASK_SECONDS, [self, kid](bool result) {
                if (BabyFoodMachine* m = self.get()) m->Dequeue(kid.get(), result);
            }, false);
        },
        true, true, -1);
}

// ---- A story's run ----

void BabyFoodMachine::StorytimeActivateFPM(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    // A story's creature is taken without the availability check and without a jump in, and starts
    // running at once. The run is not recorded in the registry and sets no named timer; storyRun_
    // tells End and LostCreature to leave the registry alone.
    fpmSlot.activeAnimal = animal;
    fpmSlot.intendedAnimal = nullptr;
    fpmSlot.originalAnimalPos = animal->transform()->position();
    fpmSlot.onComplete = std::move(onComplete);
    fpmSlot.interruptIsInstant = false;
    animal->interactingItem = this;
    CancelInvoke("StopFPMAnimation");
    leaving_ = false;
    storyRun_ = true;
    const int run = ++run_;
    StartRunning(animal);
    StoryStep(run);
}

// Counts down and makes a bottle, and repeats until two stand ready: an empty machine takes two
// rounds, one holding a bottle takes one. A machine that already has two still goes through one
// round before End.
void BabyFoodMachine::StoryStep(int run) {
    if (runningRoutine) StopRoutine(runningRoutine);
    runningRoutine = StartRoutine(TimerFor(STORY_COUNTDOWN, [this, run] {
        if (run != run_) return;
        MakeBottle([this, run] {
            if (run != run_) return;
            if (activeFoodItems < 2)
                StoryStep(run);
            else
                End(true);
        });
    }));
}

// ---- Every frame ----

void BabyFoodMachine::Update() {
    TutorialBottles();
    LostCreature();
    // The hint offers the place only while the machine has room for another bottle.
    dropHints.Update(*this, fpmSlot, HintAnchor(), renderer && renderer->isVisible() && activeFoodItems < MAX_BOTTLES);
}

void BabyFoodMachine::OnBecameVisible() {
    if (activeFoodItems < MAX_BOTTLES) dropHints.OnBecameVisible(*this, fpmSlot, HintAnchor());
}

void BabyFoodMachine::OnBecameInvisible() { dropHints.OnBecameInvisible(HintAnchor()); }

void BabyFoodMachine::TutorialBottles() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    const AnimalManager* registry = AnimalManager::Instance.get();
    const bool adults = registry && registry->AnimalCountOfStage(AnimalManager::AnimalStage::Adult) > 0;
    const bool floorFood = house && house->HasFloorFood();
    if (tutorialstage::Current() > ITutorial::FEED_FIRST_BABY || adults || activeFoodItems > 0 || floorFood) return;
    // At 0 the timer starts a wait of BOTTLE_TUTORIAL_RECHECK_TIME, a positive value counts down
    // by frame time, and a negative one, met on a later frame, fills the machine and returns to 0.
    // While the conditions above fail, the timer stands still.
    if (bottleTutorialRecheckTimer < 0) {
        for (int i = 0; i < MAX_BOTTLES; ++i) SpawnBottle();
        bottleTutorialRecheckTimer = 0;
    } else if (bottleTutorialRecheckTimer != 0) {
        bottleTutorialRecheckTimer -= engine::Time::deltaTime();
    } else {
        bottleTutorialRecheckTimer = BOTTLE_TUTORIAL_RECHECK_TIME;
    }
}

void BabyFoodMachine::LostCreature() {
    // Frees the place when the creature has turned to another item without passing through End.
    // The completion is dropped uncalled, and the machine stops at once instead of after
    // STOP_DELAY.
    GrownAnimal* animal = fpmSlot.activeAnimal.get();
    if (!animal || animal->interactingItem.get() == this) return;
    if (!storyRun_)
        if (FPMManager* machines = FPMManager::Instance.get()) machines->ReleaseEntry(animal->GetAnimalKey());
    ++run_;
    leaving_ = false;
    storyRun_ = false;
    fpmSlot.activeAnimal = nullptr;
    fpmSlot.onComplete = nullptr;
    StopMachine();
    if (runningRoutine) StopRoutine(runningRoutine);
    runningRoutine = 0;
}

// ---- After a restart ----

void BabyFoodMachine::SetAnimalIntoMachine(const std::string& animalKey) {
    if (tutorialstage::Current() < kPlayFirstMinigame) return;
    machines::PutBack(*this, ACTIVATE_FPM, animalKey, FrontSpot(),
                      [this](GrownAnimal* animal, Completion done) { ActivateFPM(animal, std::move(done)); });
}

void BabyFoodMachine::GiveOfflineCompletedReward(const std::string& animalKey) {
    TimerManager* timers = TimerManager::Instance.get();
    std::shared_ptr<Timer> timer = timers ? timers->GetTimer(_TIMER_KEY) : nullptr;
    activeFoodItems = std::clamp(SavedData::GetInt(KEY_SAVEDATA_BOTTLES, 0), 0, MAX_BOTTLES);
    if (!timer) return;
    // Bottles only while the machine has room for them.
    if (timer->IsDone()) SpawnBottle();
    const std::int64_t productTime = CalculateTimeForNextItem(fpmSlot);
    // Time passed since the timer's target, paid out in products. With 15 seconds a product and a
    // target 40 seconds ago, the timer's own bottle is added above, then 40 and 25 give one each
    // and 10 is dropped. A target still ahead makes the value negative and adds nothing.
    std::int64_t away = engine::WallClock::Current()->UtcNowUnixSecondsWhole() - timer->GetTargetTime();
    while (activeFoodItems < foodItemSlots && away > productTime) {
        SpawnBottle();
        away -= productTime;
    }
    // The old timer has been paid out and must go, or the next restart would pay for it again.
    // With room left the adult carries on; a full machine has no work for it, so its entry is
    // released.
    timers->DeleteTimer(timer);
    if (activeFoodItems < foodItemSlots)
        SetAnimalIntoMachine(animalKey);
    else if (FPMManager* machines = FPMManager::Instance.get())
        machines->ReleaseEntry(animalKey);
}
