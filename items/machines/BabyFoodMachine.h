#pragma once
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "creatures/animation/AttachmentData.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"
#include "items/framework/ItemBase.h"
#include "items/framework/Slot.h"
#include "items/machines/AdultDropHints.h"
#include "items/machines/iFPM.h"
#include "foundation/touch/TapTravel.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine
class Food;
class SoundObject;

/// The nursery's milk machine: up to three bottles stand in it; a bottle pulled out becomes a
/// floor food that babies and kids eat. An adult powers it: each time the product timer runs out
/// one bottle is made, until the machine holds its capacity. A kid that asks for food waits in
/// front of it with a hunger bubble. While the first baby is still being fed and nothing is left to
/// feed it, three free bottles appear after 10 s. A tap on the body plays its tap reaction; a finger
/// that drags on its bottle area pulls the newest bottle out.
class BabyFoodMachine : public ItemBase, public iFPM, public IClickable {
public:
    static constexpr const char* _TIMER_KEY = "BabyFoodMachineTimerKey";
    static constexpr const char* KEY_SAVEDATA_BOTTLES = "Baby_Food_Machine_Bottles";
    static constexpr const char* ACTIVATE_FPM = "ActivateFPM";
    static constexpr const char* ACTIVATE_ASK_FOR_FOOD = "ActivateAskForFood";
    static constexpr const char* STORYTIME_ACTIVATE_FPM = "StorytimeActivateFPM";
    static constexpr const char* JUMP_SOUND = "F2-pet-jump-from floor";
    static constexpr const char* LANDING_SOUND = "F2-pet-land-on-floor";
    static constexpr int MAX_BOTTLES = 3;
    static constexpr float BOTTLE_TUTORIAL_RECHECK_TIME = 10;
    static constexpr float DROP_SPEED = 50;
    /// Seconds the machine keeps going after a run that did not end well.
    static constexpr float STOP_DELAY = 1.5f;
    /// Seconds a bottle takes to make when the machine has no skeleton with the animation.
    static constexpr float BOTTLE_MAKING_SECONDS = 1.0f;
    /// Seconds of each countdown of a story's run.
    static constexpr int STORY_COUNTDOWN = 3;
    /// Seconds an asking kid shows its bubble and waits.
    static constexpr float ASK_SECONDS = 5;

    std::string _machineKey = "BabyFoodMachine";
    bool machineActive = true;
    FPMSlot fpmSlot;
    /// Bottles the machine makes before its creature leaves; at most three.
    int foodItemSlots = MAX_BOTTLES;
    int activeFoodItems = 0;
    /// The bottle: a Food with a sprite renderer; a bare one when unset.
    std::optional<engine::Template> foodItemTemplate;
    /// Where asking kids gather, from the machine (x and z).
    engine::Vec3 foodAskingOffset{0, 0, -2.5f};
    /// The countdown display.
    engine::Ref<engine::Transform> textTransform;
    engine::Ref<engine::Text> timerTextMin, timerTextSec;
    SoundItem wheelActive, bottleMaking, bottleSlide, counterNumberChange, wheelStopping;
    engine::Ref<SoundObject> wheelActiveSO, bottleMakingSO;
    /// Where the drop hint is attached; the machine when unset.
    engine::Ref<engine::Transform> hintTransform;
    /// The slot hint shown while an adult is dragged.
    AdultDropHints dropHints;
    /// The running countdown (0: none).
    engine::RoutineHandle runningRoutine = 0;
    /// Pictures of the bottles standing in the machine, bottle k at index k - 1 (right, middle,
    /// left); each shown while the machine holds that many bottles. Used when it has no skeleton.
    std::vector<engine::Ref<engine::GameObject>> bottlePictures;
    /// Kids queued at the machine with their completions.
    std::list<std::pair<engine::Ref<GrownAnimal>, Completion>> foodAskingAnimalList;
    /// Screen pixels after which a touch on the body becomes a camera scroll.
    float maxDrag = 50;
    TapTravel tapTravel;
    /// The tutorial's free-bottle countdown.
    float bottleTutorialRecheckTimer = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void OnDestroy() override;

    /// One more bottle, unless the machine is full (a full machine keeps its three).
    void GiveReward();
    void SpawnBottle();
    int GetActiveBottleCount() const { return activeFoodItems; }
    /// A bottle is being made (its animation runs).
    bool MakingBottle() const { return makingBottle_; }
    /// The wheel runs (from the start of a run until the machine stops).
    bool wheelTurning() const { return wheelTurning_; }
    /// Pulls the newest bottle out as a floor food under the finger at `screenPos` and hands the
    /// nearest finger to it; null without a bottle.
    Food* BottleClick(engine::Vec3 screenPos);
    /// The bottle place of the k-th bottle (1 right, 2 middle, 3 left).
    static AttachmentData BottleAttachment(int k);
    /// Seconds per bottle: 15 × (17 − SLOW_FAST) / 16 with a creature in the place, else 15.
    int CalculateTimeForNextItem(const FPMSlot& slot) const;

    // Entry methods, named by the creatures' actions.
    void ActivateFPM(GrownAnimal* animal, Completion onComplete);
    void ActivateAskForFood(GrownAnimal* animal, Completion onComplete);
    void StorytimeActivateFPM(GrownAnimal* animal, Completion onComplete);

    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool isDrag) override { return isDrag; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

    std::string MachineKey() const override { return _machineKey; }
    std::string TimerKey() const override { return _TIMER_KEY; }
    void SetMachineActive(bool value) override { machineActive = value; }
    /// Puts a creature back in after a restart, from the tutorial's first minigame on.
    void SetAnimalIntoMachine(const std::string& animalKey) override;
    /// The bottles made while the app was away, never more than the machine holds.
    void GiveOfflineCompletedReward(const std::string& animalKey) override;
    // Touches on the machine's body.
    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3 touchPos) override;
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 51; }

private:
    /// Counts the runs, so that a callback of a run that has ended starts nothing.
    int run_ = 0;
    /// The creature is on its way out (a leave or a non-instant interruption).
    bool leaving_ = false;
    bool makingBottle_ = false;
    bool wheelTurning_ = false;
    bool storyRun_ = false;

    void ShowBottles();
    /// Whether an egg, a baby or a kid lives in the house (no registry: yes).
    static bool SomeoneToFeed();
    engine::Vec3 SlotPoint() const;
    engine::Vec3 FrontSpot() const;
    void JumpTo(GrownAnimal* animal, engine::Vec3 point, std::function<void(bool)> done);
    void StartRunning(GrownAnimal* animal);
    void Run(int run);
    void StartProduct(int run, int seconds);
    void CountdownEnd(int run);
    void MakeBottle(std::function<void()> added);
    engine::Routine MakeBottleRoutine(std::function<void()> added);
    void BottleAdded(int run);
    void StoryStep(int run);
    void Leave(int run);
    void End(bool success);
    void StopFPMAnimation();
    void StopMachine();
    engine::Routine TimerFor(int seconds, std::function<void()> then);
    void ShowCountdown(int seconds);
    void PlayTrack(int track, const std::string& name, bool loop, bool queue);
    void StopSound(engine::Ref<SoundObject>& sound);
    void TutorialBottles();
    void LostCreature();
    bool Dequeue(GrownAnimal* animal, bool success);
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }
};
