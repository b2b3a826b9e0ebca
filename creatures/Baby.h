#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "creatures/BabyAnimal.h"
#include "creatures/dialog/EmoticonItem.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"
#include "foundation/touch/TapTravel.h"

class SoundObject;

/// The second stage: a baby in the nursery bed living by a need cycle. Hungry, it asks for food;
/// fed and tired, it falls asleep; every finished sleep counts one cycle. With its cycles done
/// and just fed, it shows it is ready to grow, and a tap grows it.
class Baby : public BabyAnimal, public IClickable {
public:
    static constexpr const char* GrowthCyclePrefix = "Growth_Cycle_";
    static constexpr const char* IDLE = "idle/bodyFrontIdle01";
    static constexpr const char* HATCH = "reactions/bodyFrontHatching01";
    static constexpr const char* HUNGRY1 = "needs/bodyFrontHungry01";
    static constexpr const char* HUNGRY2 = "needs/bodyFrontHungry02";
    static constexpr const char* EAT_START = "food/bodyFrontEatStart01";
    static constexpr const char* EAT = "food/bodyFrontEat01";
    static constexpr const char* EAT_END = "food/bodyFrontEatEnd01";
    static constexpr const char* SLEEP_START = "sleep/bodyFrontSleepStart01";
    static constexpr const char* SLEEP1 = "sleep/bodyFrontSleep01";
    static constexpr const char* SLEEP2 = "sleep/bodyFrontSleep02";
    static constexpr const char* SLEEP_END = "sleep/bodyFrontSleepEnd01";
    static constexpr const char* FACE_EMPTY = "emotions/faceEmpty01";

    std::optional<engine::Template> growParticlePrefab;
    EmoticonItem hungryEmoticon{"hungry"}, sleepyEmoticon{"sleepy"}, growUpEmoticon{"grow"};
    SoundItem GrowSound, eatStart, eat, eatEnd, hungry01, sleepStart01, sleep01, sleep02, sleepEnd01;
    std::vector<SoundItem> hungry02, readyToGrow;
    engine::Ref<SoundObject> eatLoopSoundObject, hungryLoopSoundObject, sleepingLoopSoundObject,
        readyToGrowLoopSoundObject;
    float maxDragDistance = 50.0f;
    TapTravel tapTravel;
    int sleepEatCycleCountCompleted = 0;
    bool inStoryTime = false;
    bool didEat = false;
    bool growUpStart = false;
    bool justGrownUp = false;
    /// The length of the last sleep, whole seconds.
    int lastSleepTime = 0;

    bool readyToGrowUp() const { return readyToGrowUp_; }

    void Init(const std::string& key) override;
    std::string GetAnimalKey() override { return animalKey; }
    void GrowAnimation();
    void ActivateBasket() { EnableBedSkin(); }
    void StartEating(Food* food) override;
    void StartSleeping() override;
    void CheckGrowth(bool checkEat);
    void GetInterrupted(bool instant, Callback callback) override;
    void GetReadyForStoryTime(EmptyAction* emptyAction, Callback onComplete) override;
    void EndStoryTime() override;
    /// One need step (the routine runs it every `needUpdateInterval` seconds).
    void NeedStep();

    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3 touchPos) override;
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    void OnClickDialog();
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 50; }

private:
    static constexpr const char* NEEDS_ROUTINE = "needs";
    engine::Routine NeedsRoutine();
    void StartNeeds();
    void StopNeeds();
    void PlayIdle();
    void StopSound(engine::Ref<SoundObject>& sound);
    void GrowUpStart();
    void GrowTap();
    void EndDialogNow();
    /// Loops the body animation with a sound per loop, kept in `stored`, until the track moves on.
    void LoopWithSounds(const std::string& animation, engine::Ref<SoundObject> Baby::*stored,
                        std::function<SoundObject*()> play);
    bool StoryPlaying() const;
    bool readyToGrowUp_ = false;
};
