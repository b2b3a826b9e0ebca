#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"
#include "foundation/touch/TapTravel.h"
#include "items/framework/FurnitureMoves.h"
#include "items/framework/ItemBase.h"
#include "items/framework/Slot.h"
#include "items/machines/iFPM.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
class Bubble;
class SoundObject;

/// A creature-powered toy: while an adult runs in its wheel for one product time the machine blows
/// bubbles at a steady pace, some carrying a coin a finger collects by popping the bubble; at the
/// end a coin drops on the floor and the creature jumps out. Without a creature a tap makes it
/// hop and blow a burst. A run survives closing the app; one that ended meanwhile pays its coin.
class BubbleMachine : public ItemBase, public iFPM, public IClickable {
public:
    enum class RewardSpawnedBy { Pet = 0, Player = 1 };

    static constexpr const char* _TIMER_KEY = "BubbleMachineTimerKey";
    static constexpr const char* ACTIVATE_FPM = "ActivateFPM";
    static constexpr const char* RUN_ANIMATION = "movement/bodyRightRun01";
    static constexpr float DROP_SPEED = 50;
    static constexpr float STOP_DELAY = 1.5f;
    /// Share of `petCoinTimer` before the first creature coin of a visit.
    static constexpr float FIRST_PET_COIN_SHARE = 0.25f;

    std::string _machineKey = "BubbleMachine";
    bool machineActive = true;
    std::string givenCurrency = "star";
    FPMSlot fpmSlot;
    /// One bubble: an object with a Bubble (a bare one when unset).
    std::optional<engine::Template> bubbleTemplate;
    engine::Vec3 bubbleOffset{0, 2.5f, -0.5f};
    engine::Ref<engine::Transform> bubblePoolTransform;
    float bubbleSpawnDelay = 1.5f;
    float bubbleLifetime = 6;
    engine::Ref<engine::Animator> animator;
    int clickBubbleSpawnAmount = 5;
    float clickBubbleSpawnInterval = 0.15f;
    engine::Ref<engine::Transform> hintTransform;
    /// The wheel, turning while a creature runs.
    engine::Ref<engine::Transform> wheelTransform, bounceTransform;
    SoundItem wheelActive, wheelStopping, machineJump, machineLand1, machineLand2;
    engine::Ref<SoundObject> wheelActiveSO;
    bool rewardAfterBubbleMachineTimerEnds = true;
    std::string bubbleReward = "star";
    /// The coin picture placed inside a bubble: art name and pixel size.
    std::string bubbleRewardArt = "Sprites/Currencies/star";
    engine::Vec2 bubbleRewardSize{100, 100};
    float petCoinTimer = 20, petCoinVariance = 0.3f;
    float playerCoinTimer = 10, playerCoinSpawnChance = 0.05f;
    bool firstPetCoinSpawned = false, firstPlayerCoinSpawned = false;
    bool petTimerCanRun = false;
    float timeAfterLastPetCoinSpawn = 0, timeAfterLastPlayerCoinSpawn = 0;
    std::vector<engine::Ref<Bubble>> bubblePool;
    float bubbleSpawnTimer = 0;
    /// What the countdown shows: minutes and seconds.
    std::string timerTextMin, timerTextSec;
    float maxDrag = 50;
    TapTravel tapTravel;

    void Awake() override;
    void Update() override;
    void OnBecameVisible() override { UpdateHints(); }
    void OnBecameInvisible() override;
    void OnDestroy() override;

    void ActivateFPM(GrownAnimal* animal, Completion onComplete);
    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool isDrag) override { return isDrag; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

    std::string MachineKey() const override { return _machineKey; }
    std::string TimerKey() const override { return _TIMER_KEY; }
    void SetMachineActive(bool value) override { machineActive = value; }
    /// Back into the machine after a restart, to finish the run the app's closing cut.
    void SetAnimalIntoMachine(const std::string& animalKey) override;
    /// The end coin of a run that finished while the app was away; no bubbles for that time.
    void GiveOfflineCompletedReward(const std::string& animalKey) override;

    /// 60 × (17 − SLOW_FAST) / 16 whole seconds for the slot's creature (3 without one).
    static int CalculateTimeForNextItem(const FPMSlot& slot);
    void SpawnBubble(RewardSpawnedBy by, bool useImpulse);
    /// The end of the tap hop: it lands and blows its burst.
    void AnimationEndEvent();
    bool running() const { return runningRoutine_ != 0; }

    void OnClickStart(engine::Vec3 touchPos) override { tapTravel.Start(touchPos); }
    void OnClickContinue(engine::Vec3 touchPos) override { tapTravel.Continue(touchPos, maxDrag); }
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 50; }

private:
    Bubble* MakeBubble();
    void AttemptToSpawnReward(Bubble* bubble, RewardSpawnedBy by);
    void SpawnRewardInsideBubble(Bubble* bubble);
    void Run(int run);
    void TimerStep(int run);
    engine::Routine TimerFor(int run, int seconds);
    void EndStep(int run);
    void Leave(int run);
    void SpawnReward();
    void End(bool success);
    void StopFPMAnimation();
    engine::Routine Burst();
    engine::Vec3 FrontSpot() const;
    void UpdateHints();
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }

    int run_ = 0;
    engine::RoutineHandle runningRoutine_ = 0;
    bool wheelTurning_ = false;
    furniture::DropHints hints_;
};
