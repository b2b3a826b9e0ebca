/*
 * Runs a nursery baby on a repeating need step and chained animation callbacks, with `state`
 * deciding what may happen next. Idle steps wear the needs down until the baby asks for food or,
 * once fed, gets sleepy and goes to bed. A finished sleep adds to a saved cycle count, and a meal
 * or a story's end with enough cycles behind it calls GrowUpStart, after which a tap hands the
 * growing to AnimalManager. A story stops the needs and sets `inStoryTime`, which the bubble
 * callbacks and taps check, until EndStoryTime gives the baby back.
 */
#include "creatures/Baby.h"

#include <cmath>

#include "creatures/IHouseForCreatures.h"
#include "creatures/IHouseRecords.h"
#include "creatures/Tutorial.h"
#include "creatures/dialog/DialogBubble.h"
#include "creatures/dialog/DialogClick.h"
#include "creatures/dialog/DialogController.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalParameters.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "foundation/common/StoryTimeEvents.h"
#include "foundation/save/SavedData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "foundation/touch/TouchControls.h"
#include "kit/analytics/AnalyticsWrapper.h"

bool Baby::StoryPlaying() const { return storytime::IsPlaying(); }

namespace {
ITutorial* Tutorial() { return engine::Service<ITutorial>::Get(); }
}  // namespace

// `stored` is a pointer to one of the sound fields, so loops of different kinds keep apart. The
// two listeners share `mine` through a shared_ptr: when the first replaces the sound, the second
// sees the new one and stops the right object.
void Baby::LoopWithSounds(const std::string& animation, engine::Ref<SoundObject> Baby::*stored,
                          std::function<SoundObject*()> play) {
    StopSound(this->*stored);
    // The sound this loop started: a later loop of the same kind keeps its own.
    auto mine = std::make_shared<engine::Ref<SoundObject>>(play());
    this->*stored = *mine;
    // The listeners may be called after the baby is gone, so they hold a reference they can test
    // rather than a bare `this`.
    engine::Ref<Baby> self(this);
    PlayLoopWithListeners(
        animation, AnimationTrack::TrackBody,
        [self, stored, play, mine] {
            Baby* baby = self.get();
            // A different sound in the field means that someone stopped this loop's sound or
            // started a newer one, so this loop stays silent from here on.
            if (!baby || (baby->*stored).get() != mine->get()) return;
            baby->StopSound(baby->*stored);
            *mine = play();
            // Both references must change together, or the next pass would take its own sound for
            // a foreign one.
            baby->*stored = *mine;
        },
        [self, stored, mine] {
            Baby* baby = self.get();
            if (baby && (baby->*stored).get() == mine->get()) baby->StopSound(baby->*stored);
            mine->reset();
        });
}

// Clearing the reference matters as much as the stop: the listeners of LoopWithSounds compare the
// field with their own sound to learn whether they still own it.
void Baby::StopSound(engine::Ref<SoundObject>& sound) {
    if (SoundObject* playing = sound.get()) playing->Stop();
    sound.reset();
}

void Baby::PlayIdle() { PlayAnimation(IDLE, true, AnimationTrack::TrackBody, nullptr); }

void Baby::EndDialogNow() {
    if (dialogController) dialogController->End(true, nullptr);
}

void Baby::Init(const std::string& key) {
    Animal::Init(key);
    animalParams.Init();
    // The routine starts before the CheckGrowth at the end, because GrowUpStart stops it; the
    // other way round a baby ready to grow would go on getting hungry.
    StartNeeds();
    const std::string cycleKey = GrowthCyclePrefix + key;
    if (SavedData::HasKey(cycleKey)) sleepEatCycleCountCompleted = SavedData::GetInt(cycleKey, 0);
    SetNeedValue(ANIMAL_NEEDS::ENERGY, 100);
    SetNeedValue(ANIMAL_NEEDS::HUNGER, 100);
    PlayIdle();
    CalculateChangeValue();
    if (dialogController)
        if (DialogBubble* bubble = dialogController->GetBubble(); bubble && bubble->dialogClick)
            bubble->dialogClick->onClickEvent.Add(this, &Baby::OnClickDialog);
    // `didEat` is not restored from the save here, so a loaded baby with its cycles done normally
    // waits for its next meal before it shows that it can grow.
    CheckGrowth(true);
}

void Baby::StartNeeds() { StartRoutine(NEEDS_ROUTINE, NeedsRoutine()); }
void Baby::StopNeeds() { StopRoutine(NEEDS_ROUTINE); }

engine::Routine Baby::NeedsRoutine() {
    while (true) {
        // The wait comes first, so a full interval passes between StartNeeds and the first step.
        co_await engine::WaitSeconds{static_cast<float>(needUpdateInterval)};
        NeedStep();
    }
}

// Hunger and energy both fall while idle, only energy falls while eating, and neither falls while
// sleeping or asking for food. From 100 with a `changeValue` of 3, a need would get down to the
// threshold of 1 after 33 idle steps.
void Baby::NeedStep() {
    if (state == State::Idle) {
        ChangeNeedValue(ANIMAL_NEEDS::HUNGER, -changeValue);
        ChangeNeedValue(ANIMAL_NEEDS::ENERGY, -changeValue);
    } else if (state == State::Eating) {
        ChangeNeedValue(ANIMAL_NEEDS::ENERGY, -changeValue);
    }
    if (IHouseRecords* records = engine::Service<IHouseRecords>::Get()) records->AddBabyAnimalHouseData(animalKey);

    const IHouseForCreatures* house = engine::Service<IHouseForCreatures>::Get();
    const bool machine = house && house->IsMilkMachineUnlocked();
    // `didEat` splits the cycle in two: unset, the baby can only ask for food; set, it can only
    // get sleepy. Without an unlocked milk machine hunger still falls, but no request follows.
    if (machine && GetNeedValue(ANIMAL_NEEDS::HUNGER) <= 1 && state == State::Idle && !didEat && !justGrownUp) {
        const int r = engine::Random::Current().Range(0, 10);
        const bool second = r > 4;
        LoopWithSounds(second ? HUNGRY2 : HUNGRY1, &Baby::hungryLoopSoundObject, [this, second]() -> SoundObject* {
            return second ? SoundManager::PlayRandom(transform(), hungry02) : SoundManager::Play(transform(), &hungry01);
        });
        // Set before the bubble is shown, since the bubble's callback reads the state to decide
        // whether to return the baby to idle. It also keeps the next step from asking again.
        state = State::AskingForFood;
        if (!IsBubbleShowing() && !StoryPlaying()) {
            if (ITutorial* tutorial = Tutorial()) tutorial->ShowFeedBabyHint(transform());
            ShowBubble(hungryEmoticon, 10.0f, [this] {
                // A story that took the baby meanwhile owns its animations until it gives it back.
                if (inStoryTime || (state != State::AskingForFood && state != State::Idle)) return;
                StopSound(hungryLoopSoundObject);
                state = State::Idle;
                PlayIdle();
            });
        }
        return;
    }
    if (GetNeedValue(ANIMAL_NEEDS::ENERGY) <= 1 && state == State::Idle && didEat && !justGrownUp &&
        !IsBubbleShowing() && !StoryPlaying()) {
        ShowBubble(sleepyEmoticon, 3.0f, [this] {
            // The state is tested again because food or a story may have taken the baby while the
            // bubble was up.
            if (!inStoryTime && (state == State::AskingForFood || state == State::Idle)) StartSleeping();
        });
    }
}

void Baby::StartEating(Food* food) {
    // Set first, so that a hungry bubble's callback running from here on finds neither
    // AskingForFood nor Idle and leaves the eating animation alone.
    state = State::Eating;
    StopSound(hungryLoopSoundObject);
    EndDialogNow();
    if (ITutorial* tutorial = Tutorial()) tutorial->HideFeedBabyHint();
    if (tutorialstage::Current() <= 3) tutorialstage::Complete(ITutorial::FEED_FIRST_BABY);
    if (IHouseRecords* records = engine::Service<IHouseRecords>::Get(); records && food) records->RemoveEatenFood(food);
    AnalyticsWrapper::TrackEventOnce("Gave Food To Baby Pet", "Gave Food To Baby Pet");
    SoundManager::Play(transform(), &eatStart);
    PlayAnimation(EAT_START, false, AnimationTrack::TrackBody, [this] {
        eatLoopSoundObject = SoundManager::Play(transform(), &eat, true);
        PlayLoopAnimation(EAT, 4, AnimationTrack::TrackBody, [this] {
            StopSound(eatLoopSoundObject);
            SetNeedValue(ANIMAL_NEEDS::HUNGER, 100);
            // From here the baby no longer asks for food; the flag is cleared by the next full
            // sleep.
            didEat = true;
            SoundManager::Play(transform(), &eatEnd);
            PlayAnimation(EAT_END, false, AnimationTrack::TrackBody, [this] {
                state = State::Idle;
                PlayIdle();
                // The growth check belongs to the meal, not to the sleep that completes the count.
                // With 3 cycles required, the third sleep brings the count to 3 and the meal after
                // it makes the baby ready.
                CheckGrowth(false);
            });
        });
    });
}

void Baby::StartSleeping() {
    if (ITutorial* tutorial = Tutorial()) tutorial->HideFeedBabyHint();
    state = State::Sleeping;
    const float factor = engine::Random::Current().Range(0.8f, 1.2f);
    // The sleep varies by a fifth either way and is rounded to whole seconds: a base of 60 gives
    // between 48 and 72.
    lastSleepTime = static_cast<int>(std::nearbyint(static_cast<float>(AnimalParameters().GetSleepTime(animalKey)) * factor));
    SoundManager::Play(transform(), &sleepStart01);
    PlayAnimation(SLEEP_START, false, AnimationTrack::TrackBody, [this] {
        const bool first = engine::Random::Current().Range(0, 10) > 4;
        sleepingLoopSoundObject = SoundManager::Play(transform(), first ? &sleep01 : &sleep02, true);
        PlayAnimationFor(first ? SLEEP1 : SLEEP2, lastSleepTime, AnimationTrack::TrackBody, [this] {
            StopSound(sleepingLoopSoundObject);
            SetNeedValue(ANIMAL_NEEDS::ENERGY, 100);
            SetNeedValue(ANIMAL_NEEDS::HUNGER, 100);
            didEat = false;
            SoundManager::Play(transform(), &sleepEnd01);
            PlayAnimation(SLEEP_END, false, AnimationTrack::TrackBody, [this] {
                // The cycle counts only after the waking animation. GetInterrupted plays the same
                // animation with a callback of its own, which neither counts a cycle nor refills
                // the needs.
                ++sleepEatCycleCountCompleted;
                SavedData::SetInt(GrowthCyclePrefix + animalKey, sleepEatCycleCountCompleted);
                state = State::Idle;
                CalculateChangeValue();
                PlayIdle();
            });
        });
    });
}

// Does nothing while a story plays; EndStoryTime asks again later. `checkEat` makes a meal in this
// cycle a condition, which callers that come straight from one can leave out.
void Baby::CheckGrowth(bool checkEat) {
    if (StoryPlaying()) return;
    if (sleepEatCycleCountCompleted >= AnimalParameters().GetEatSleepIterations(animalKey) && (!checkEat || didEat))
        GrowUpStart();
}

// Runs again each time its own bubble's callback fires, so the invitation repeats until a story
// takes the baby. It therefore first clears what the previous round left: the sound, the needs
// routine and the dialog.
void Baby::GrowUpStart() {
    if (inStoryTime) return;
    StopSound(readyToGrowLoopSoundObject);
    StopNeeds();
    EndDialogNow();
    LoopWithSounds(HUNGRY1, &Baby::readyToGrowLoopSoundObject,
                   [this]() -> SoundObject* { return SoundManager::PlayRandom(transform(), readyToGrow); });
    // GrowTap refuses to grow the baby until this is set.
    growUpStart = true;
    readyToGrowUp_ = true;
    if (ITutorial* tutorial = Tutorial()) tutorial->ShowGrowAnimalHint(transform());
    if (dialogController) {
        if (DialogBubble* bubble = dialogController->GetBubble()) bubble->Pulsate(true);
        dialogController->ShowBubble(growUpEmoticon, 10.0f, [this] {
            if (!inStoryTime) GrowUpStart();
        }, 1);
    }
}

void Baby::GrowAnimation() {
    // Holds back both need requests until the hatching animation has ended.
    justGrownUp = true;
    SwapSkin(AnimalManager::GetFullSkinName(animalKey));
    // The saved and the running count are cleared together; a leftover value would let the next
    // check find the cycles already done.
    SavedData::SetInt(GrowthCyclePrefix + animalKey, 0);
    sleepEatCycleCountCompleted = 0;
    PlayAnimation(HATCH, false, AnimationTrack::TrackBody, [this] {
        PlayIdle();
        justGrownUp = false;
    });
}

// The first parameter is ignored: a sleeping or eating baby plays its closing animation before
// `callback` runs, otherwise `callback` runs at once. The needs stay stopped afterwards, as only
// Init and EndStoryTime start them.
void Baby::GetInterrupted(bool, Callback callback) {
    StopNeeds();
    EndDialogNow();
    if (state == State::Sleeping || state == State::Eating) {
        const bool sleeping = state == State::Sleeping;
        StopSound(sleeping ? sleepingLoopSoundObject : eatLoopSoundObject);
        PlayAnimation(sleeping ? SLEEP_END : EAT_END, false, AnimationTrack::TrackBody, [this, callback] {
            PlayIdle();
            state = State::Idle;
            if (callback) callback();
        });
        return;
    }
    if (callback) callback();
}

void Baby::GetReadyForStoryTime(EmptyAction*, Callback onComplete) {
    GetInterrupted(false, [this, onComplete] {
        // Set only once the interruption is over, so the story gets a baby that has finished its
        // waking or eating animation.
        inStoryTime = true;
        if (onComplete) onComplete();
    });
}

void Baby::EndStoryTime() {
    PlayAnimation(FACE_EMPTY, false, AnimationTrack::TrackFace, nullptr);
    // Back into its bed slot, wherever the story left it.
    if (IHouseForCreatures* house = engine::Service<IHouseForCreatures>::Get())
        if (INurseryBedForGrowth* bed = house->NurseryBed())
            if (std::optional<engine::Vec3> place = bed->BedSlotPosition(this)) transform()->SetPosition(*place);
    // Must be cleared before CheckGrowth below, because GrowUpStart returns at once while it is
    // set. Idle and the needs routine also come before that check, since growing replaces the one
    // and stops the other.
    inStoryTime = false;
    state = State::Idle;
    PlayIdle();
    StartNeeds();
    CheckGrowth(false);
    if (tutorialstage::Current() <= 3)
        if (ITutorial* tutorial = Tutorial()) tutorial->ShowFeedBabyHintTutorial(transform());
    RunStoryTimeEndCallback();
}

void Baby::OnClickStart(engine::Vec3 touchPos) {
    tapTravel.Start(touchPos);
}

void Baby::OnClickContinue(engine::Vec3 touchPos) {
    tapTravel.Continue(touchPos, maxDragDistance);
}

void Baby::OnClickEnd(engine::Vec3) { GrowTap(); }
void Baby::OnClickDialog() { GrowTap(); }

// Shared by a tap on the baby and a click on its bubble, so both pass the same conditions.
void Baby::GrowTap() {
    if (inStoryTime || !tapTravel.IsTap(maxDragDistance)) return;
    // The count alone is not enough: it is already complete after the last sleep, while the baby
    // still has to eat before GrowUpStart runs.
    if (sleepEatCycleCountCompleted < AnimalParameters().GetEatSleepIterations(animalKey) || !growUpStart) return;
    StopSound(readyToGrowLoopSoundObject);
    if (ITutorial* tutorial = Tutorial()) {
        tutorial->HideGrowAnimalHint();
        tutorial->HideFeedBabyHint();
    }
    if (dialogController)
        if (DialogBubble* bubble = dialogController->GetBubble()) bubble->Pulsate(false);
    if (growParticlePrefab)
        if (engine::GameObject* burst = engine::Instantiate(*growParticlePrefab)) {
            burst->transform()->SetPosition(transform()->position() + engine::Vec3{0, 0.7f, 0});
            engine::Destroy(burst, 1.0f);
        }
    SoundManager::Play(transform()->position(), &GrowSound);
    if (AnimalManager* registry = AnimalManager::Instance.get()) registry->GrowAnimal(animalKey);
}
