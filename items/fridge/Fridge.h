#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/sound/SoundItem.h"
#include "items/framework/ItemBase.h"
#include "items/framework/Slot.h"
#include "items/machines/AdultDropHints.h"
#include "items/machines/iFPM.h"

namespace engine {
class BoxCollider;
class Text;
class TrackEntry;
class Transform;
}  // namespace engine
class FoodItemSlot;
class FridgeDoorClick;
class SoundObject;

/// The kitchen fridge, a machine an adult powers by running its wheel: each time the product
/// timer runs out one empty shelf fills with a random grown-up food, until no empty shelf is left
/// after the one just filled; then the adult jumps out. A run survives closing the app through the
/// machine registry. A door covers the shelves; a tap opens or closes it, and an open door closes
/// itself after `DoorTimeLimit` seconds.
class Fridge : public ItemBase, public iFPM {
public:
    static constexpr const char* _TIMER_KEY = "FridgeTimerKey";
    static constexpr float DoorTimeLimit = 10;
    static constexpr const char* KEY_SAVEDATA = "Kitchen_Fridge_Slots";
    static constexpr const char* ACTIVATE_FPM = "ActivateFPM";
    static constexpr const char* JUMP_SOUND = "F2-pet-jump-from floor";
    static constexpr const char* LANDING_SOUND = "F2-pet-land-on-floor";
    static constexpr float DROP_SPEED = 50;
    /// Seconds after a product's timer before its shelf shows the food.
    static constexpr float FILL_DELAY = 0.05f;
    /// Seconds the machine keeps going after a run that did not end well.
    static constexpr float STOP_DELAY = 1.5f;

    std::string _machineKey = "Fridge";
    /// An inactive fridge (its creature lent to a story) accepts no creature.
    bool machineActive = true;
    FPMSlot fpmSlot;
    /// Shelves the machine fills, counted from the first.
    int foodItemSlotCount = 0;
    /// The shelves, from the fridge's children in child order.
    std::vector<engine::Ref<FoodItemSlot>> foodItemSlots;
    engine::Ref<FridgeDoorClick> fridgeDoor;
    /// Its centre shifts in z with the door.
    engine::Ref<engine::BoxCollider> fridgeCollider;
    /// The countdown display, shown while a product is timed.
    engine::Ref<engine::Transform> textTransform;
    engine::Ref<engine::Text> timerTextMin, timerTextSec;
    SoundItem openSound, closeSound, foodSlotSound, wheelActive, wheelStopping;
    engine::Ref<SoundObject> wheelActiveSO;
    /// The countdown of the product being made (0: none).
    engine::RoutineHandle runningRoutine = 0;
    std::shared_ptr<engine::TrackEntry> doorTrackEntry;
    /// Seconds left before the open door closes.
    float doorOpenTime = DoorTimeLimit;
    engine::Ref<engine::Transform> hintTransform;
    /// The slot hint shown while an adult is dragged.
    AdultDropHints dropHints;
    /// The wheel's picture, turned while the wheel runs (the skeleton's wheel track stand-in).
    engine::Ref<engine::Transform> wheelArt;
    /// Degrees a second the wheel picture turns.
    static constexpr float WHEEL_TURN_SPEED = 240;

    bool doorOpen() const { return doorOpen_; }
    /// The wheel runs (from the start of a run until the machine stops).
    bool wheelTurning() const { return wheelTurning_; }

    /// The entry method: the adult runs the wheel.
    void ActivateFPM(GrownAnimal* animal, Completion onComplete);
    /// Writes the shelf record from the shelves as they are now.
    void UpdateSaveData();
    /// Toggles the door (unless its animation still plays); whether it is open afterwards.
    bool OpenFridgeDoor();
    /// Seconds per product: 15 × (17 − SLOW_FAST) / 16 with a creature in the place, else 15.
    int CalculateTimeForNextItem(const FPMSlot& slot) const;
    /// The shelf record's fields, one per shelf ("" for an empty one).
    std::vector<std::string> ShelfFields() const;

    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool isDrag) override { return isDrag; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

    std::string MachineKey() const override { return _machineKey; }
    std::string TimerKey() const override { return _TIMER_KEY; }
    void SetMachineActive(bool value) override { machineActive = value; }
    void SetAnimalIntoMachine(const std::string& animalKey) override;
    void GiveOfflineCompletedReward(const std::string& animalKey) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    bool doorOpen_ = false;
    bool wheelTurning_ = false;
    /// Counts the runs, so that a callback of a run that has ended starts nothing.
    int run_ = 0;
    /// The creature is on its way out (a leave or a non-instant interruption).
    bool leaving_ = false;

    engine::Vec3 SlotPoint() const;
    engine::Vec3 FrontSpot(float dx) const;
    void JumpTo(GrownAnimal* animal, engine::Vec3 point, std::function<void(bool)> done);
    void Run(int run);
    void StartProduct(int run, int seconds);
    void ProductStep(int run);
    void Leave(int run, bool success);
    void End(bool success);
    void StopFPMAnimation();
    engine::Routine TimerFor(int seconds, int run);
    void ShowCountdown(int seconds);
    bool IsShelfFilled(int index) const;
    /// Puts the recorded foods on the shelves that are still empty.
    void FillShelves(const std::vector<std::string>& fields);
    void PlayTrack(int track, const std::string& name, bool loop, bool queue);
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }
};
