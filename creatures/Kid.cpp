/*
 * Runs a growing creature's round of meals and sleeps until it can become an adult. A finished
 * meal sets didEat, and a sleep begun tired enough turns that into one saved cycle. Once enough
 * cycles are counted, CheckGrowth leads to GrowUpStart, which arms the offer, and taps, drags and
 * bubble clicks then end in ClickAction, which passes the key to the registry. Init has to come
 * first, as it restores the count and hooks the bubble click that OnDestroy unhooks.
 */
#include "creatures/Kid.h"

#include <cmath>

#include "creatures/Tutorial.h"
#include "creatures/ai/CreatureItem.h"
#include "creatures/animation/SleepController.h"
#include "creatures/dialog/DialogBubble.h"
#include "creatures/dialog/DialogClick.h"
#include "creatures/dialog/DialogController.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalParameters.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/core/WallClock.h"
#include "foundation/save/SavedData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "platform/Log.h"

using BodyState = GrownAnimal::ANIMAL_BODY_STATE;
using Drive = GrownAnimal::ANIMAL_BEHAVIOUR_STATE;

namespace {
// Without a registry the defaults of a fresh AnimalParameters decide, so there is still a
// threshold to compare with.
int EatSleepIterations(const std::string& key) {
    return AnimalManager::Instance ? AnimalManager::Instance->animalParameters.GetEatSleepIterations(key)
                                   : AnimalParameters().GetEatSleepIterations(key);
}
void HideFeedHint() {
    if (ITutorial* tutorial = engine::Service<ITutorial>::Get()) tutorial->HideFeedBabyHint();
}
}  // namespace

bool Kid::CyclesComplete() const { return sleepEatCycleCountCompleted >= EatSleepIterations(animalKey); }

void Kid::Init(const std::string& key) {
    GrownAnimal::Init(key);
    readyToGrowUp_ = false;
    const std::string cycleKey = GrowthCyclePrefix + key;
    // With no saved count the member keeps the value it had.
    if (SavedData::HasKey(cycleKey)) sleepEatCycleCountCompleted = SavedData::GetInt(cycleKey, 0);
    SetNeedValue(ANIMAL_NEEDS::ENERGY, 100);
    SetNeedValue(ANIMAL_NEEDS::HUNGER, 100);
    // Comes after the count is restored, just as Sleep calls it again after each new cycle.
    CalculateChangeValue();
    if (dialogController)
        if (DialogBubble* bubble = dialogController->GetBubble(); bubble && bubble->dialogClick)
            bubble->dialogClick->onClickEvent.Add(this, &Kid::OnClickDialog);
    // didEat is not restored from the save, so a kid loaded with its cycles done offers only after
    // its next finished meal.
    CheckGrowth(true);
}

void Kid::OnDestroy() {
    if (dialogController)
        if (DialogBubble* bubble = dialogController->GetBubble(); bubble && bubble->dialogClick)
            bubble->dialogClick->onClickEvent.Remove(this, &Kid::OnClickDialog);
    StopEatLoop();
    GrownAnimal::OnDestroy();
}

void Kid::StopEatLoop() {
    if (SoundObject* playing = eatSoundObjectLoop.get()) playing->Stop();
    eatSoundObjectLoop.reset();
}

// ---- Growth ----

void Kid::CheckGrowth(bool checkEat) {
    // An offer held back by a story is not lost: EndStoryTime checks again.
    if (IsStoryPlaying()) return;
    if (CyclesComplete() && (!checkEat || didEat)) GrowUpStart();
}

void Kid::GrowUpStart() {
    if (behaviourState() == Drive::Manual) return;
    readyToGrowUp_ = true;
    if (ITutorial* tutorial = engine::Service<ITutorial>::Get()) tutorial->ShowGrowAnimalHint(transform());
    if (!dialogController) return;
    // The bubble's callback starts the offer over, so it keeps coming back while the kid is not
    // under Manual drive.
    dialogController->ShowBubble(growUpEmoticon, GROW_BUBBLE_TIME, [this] {
        // A kid taken by a finger or a story offers again only through CheckGrowth.
        if (behaviourState() != Drive::Manual) GrowUpStart();
    }, 1);
}

void Kid::ClickAction() {
    // OnClickDialog tests only the cycle count, so a bubble tapped before the offer is armed stops
    // here.
    if (!CyclesComplete() || !readyToGrowUp_) return;
    if (ITutorial* tutorial = engine::Service<ITutorial>::Get()) {
        tutorial->HideGrowAnimalHint();
        tutorial->HideFeedBabyHint();
    }
    if (growParticlePrefab)
        if (engine::GameObject* burst = engine::Instantiate(*growParticlePrefab)) {
            burst->transform()->SetPosition(transform()->position() + engine::Vec3{0, 0.7f, 0});
            engine::Destroy(burst, 1.0f);
        }
    SoundManager::Play(transform()->position(), &GrowSound);
    if (AnimalManager* registry = AnimalManager::Instance.get()) registry->GrowAnimal(animalKey);
}

void Kid::OnClickStart(engine::Vec3) {
    if (CyclesComplete() && readyToGrowUp_) ClickAction();
}

void Kid::OnClickDialog() {
    if (CyclesComplete()) ClickAction();
}

void Kid::OnDragStart(engine::Vec3 touchPos) {
    // A drag on a kid that is ready grows it instead, and the base drag never starts.
    if (CyclesComplete() && readyToGrowUp_) {
        ClickAction();
        return;
    }
    GrownAnimal::OnDragStart(touchPos);
}

// ---- Activities ----

void Kid::WalkTo(engine::Vec3 target, MoveCallback callback, bool animate, bool staticPosition, float movementSpeed) {
    const CreatureItem* item = interactingItem.get();
    // Food is exempt from the area check, so a kid may walk to a meal where it could not otherwise
    // go.
    const bool toFood = item && item->IsFood();
    if (toFood || IsAreaAccessible(target)) {
        GrownAnimal::WalkTo(target, std::move(callback), animate, staticPosition, movementSpeed);
        return;
    }
    platform::Log::Warning(gameObject()->name() + " tried to access area unreachable by it: (" +
                           std::to_string(target.x) + ", " + std::to_string(target.y) + ", " +
                           std::to_string(target.z) + ")");
    // A refused walk reports false before WalkTo returns, so the caller must be ready for its
    // callback at once.
    ChangeBodyState(BodyState::None);
    if (callback) callback(false);
}

// Chains three animations: start, four loops of chewing, end. Each step first looks for body state
// None, which means the meal was broken off meanwhile, and then finishes without going on. Every
// one of these exits goes through FinishEating.
void Kid::EatFood(const std::string&, Callback callback) {
    ChangeBodyState(BodyState::Eating);
    eatCallback_ = std::move(callback);
    HideFeedHint();
    SoundManager::Play(transform(), &eatStart01);
    PlayAnimation(EAT_START, false, AnimationTrack::TrackBody, [this] {
        if (bodyState() == BodyState::None) {
            FinishEating();
            return;
        }
        eatSoundObjectLoop = SoundManager::PlayRandom(transform(), eat01, true);
        PlayLoopAnimation(EAT, 4, AnimationTrack::TrackBody, [this] {
            // Stops the sound before the state check, so a broken-off meal falls silent too.
            StopEatLoop();
            if (bodyState() == BodyState::None) {
                FinishEating();
                return;
            }
            // Hunger is filled before the end animation: a meal broken off after this point still
            // feeds the kid but does not set didEat.
            ChangeNeedValue(ANIMAL_NEEDS::HUNGER, 100);
            SoundManager::Play(transform(), &eatEnd01);
            PlayAnimation(EAT_END, false, AnimationTrack::TrackBody, [this] {
                if (bodyState() == BodyState::None) {
                    FinishEating();
                    return;
                }
                didEat = true;
                ChangeBodyState(BodyState::None);
                FinishEating();
                // Comes last, so the meal is already closed when the offer to grow begins.
                CheckGrowth(false);
            });
        });
    });
}

void Kid::Sleep(float time, SleepCallback callback) {
    HideFeedHint();
    const double now = engine::WallClock::Current()->UtcNowUnixSeconds();
    SleepData sleep;
    // Whole seconds, both rounded down: at 1000.6 a sleep of 30 s runs from 1000 to 1030.
    sleep.start = static_cast<long long>(std::floor(now));
    sleep.end = static_cast<long long>(std::floor(now + static_cast<double>(time)));
    ChangeBodyState(BodyState::Sleeping);
    // Read before the sleep starts, so that energy regained while sleeping cannot spoil the test.
    // An energy of 30 counts, 31 does not.
    const bool mayCount = GetNeedValue(ANIMAL_NEEDS::ENERGY) <= CYCLE_MAX_ENERGY;
    PlayAnimation(FACE_EMPTY, false, AnimationTrack::TrackFace, nullptr);
    if (!sleepController) {
        platform::Log::Error(gameObject()->name() + " cannot sleep: it has no sleep controller");
        if (callback) callback(false, 0);
        return;
    }
    sleepController->StartSleepFor(sleep, facingDirection, [this, callback, mayCount](bool success, float slept) {
        // Clearing didEat makes each cycle need its own meal: two tired sleeps after one meal
        // count once. A sleep that fails or starts too rested leaves didEat set for a later one.
        if (success && didEat && mayCount) {
            didEat = false;
            ++sleepEatCycleCountCompleted;
            CalculateChangeValue();
            SavedData::SetInt(GrowthCyclePrefix + animalKey, sleepEatCycleCountCompleted);
        }
        if (callback) callback(success, slept);
    });
}

void Kid::EndStoryTime() {
    GrownAnimal::EndStoryTime();
    CheckGrowth(false);
}
