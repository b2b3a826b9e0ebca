#pragma once
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "items/framework/FurnitureMoves.h"
#include "items/framework/ItemBase.h"
#include "items/framework/Slot.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

/// A two-seat massage chair: one adult sits in the chair, a second runs the machine beside it.
/// With both seats taken the machine runs one product time while the chair creature is massaged;
/// then both jump out and the chair creature drops a "bolt". Either creature taken out ends the
/// massage for both, without the bolt. A seat holds one creature: a reservation keeps it for the
/// creature on its way, and a creature never holds both seats. Nothing survives closing the app.
class MassageChair : public ItemBase {
public:
    static constexpr const char* TIMER_KEY = "Massage_Chair";
    static constexpr const char* ACTIVE_ANIMAL_SAVEDATA_KEY = "Massage_Chair_Active_Animals";
    static constexpr const char* ACTIVATE_FPM = "ActivateFPM";
    static constexpr const char* ACTIVATE_CHAIR = "ActivateChair";
    static constexpr const char* IDLE_ANIMATION = "idle/bodyLeftIdle01";
    static constexpr const char* MASSAGE_ANIMATION = "interactions/bodyLeftMassageChair";
    static constexpr const char* RUN_ANIMATION = "movement/bodyLeftRun01";
    static constexpr const char* REWARD_CURRENCY = "bolt";
    /// Seconds a chair creature waits for a machine partner.
    static constexpr float CHAIR_WAIT_SECONDS = 10;
    static constexpr float DROP_SPEED = 50;
    static constexpr engine::Vec3 REWARD_DROP_FORCE{-2.8f, 12, -0.2f};

    GenericSlot chairSlot;
    FPMSlot machineSlot;
    engine::Vec3 chairJumpOutOffset{0, 0, -1.5f}, machineJumpOutOffset{0, 0, -1.5f};
    engine::Ref<engine::Text> timerText;
    /// What the countdown shows now (also without a text field).
    std::string countdownText;
    engine::Ref<engine::Transform> hintTransform;
    /// The machine's wheel, turning while the massage runs.
    engine::Ref<engine::Transform> wheelTransform;
    bool machineIsInterrupted = false, chairIsInterrupted = false;

    void Start() override;
    void Update() override;
    void OnBecameVisible() override { UpdateHints(); }
    void OnBecameInvisible() override;

    void ActivateFPM(GrownAnimal* animal, Completion onComplete);
    void ActivateChair(GrownAnimal* animal, Completion onComplete);
    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool) override { return true; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

    /// 60 × (17 − SLOW_FAST) / 16 whole seconds for the seat's creature.
    static int CalculateTimeForNextItem(const Slot& slot);
    /// "<mspace=0.6em>" and the time as [hh:]mm:ss.
    static std::string CountdownText(int seconds);
    bool massaging() const { return massaging_; }
    bool hintsShown() const { return hints_.shown(); }

private:
    Slot* SeatFor(const std::string& target);
    void Enter(Slot& seat, GrownAnimal* animal, Completion onComplete, engine::Vec3 jumpOutOffset);
    void Entered(Slot& seat, bool success);
    engine::Routine MachineWaits(int run);
    engine::Routine ChairWaits(int run);
    void StartMassage();
    engine::Routine Countdown(int run);
    void StopMassage();
    void JumpOutOfMachine();
    void JumpOutOfChair(bool generatedSuccessfully);
    void End(Slot& slot, bool success);
    void UpdateHints();
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }

    bool seated_[2] = {false, false};
    bool massaging_ = false;
    float secondsLeft_ = 0;
    int massageRun_ = 0;
    furniture::DropHints hints_;
};
