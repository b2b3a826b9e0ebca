#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "items/framework/FurnitureMoves.h"
#include "items/framework/ItemBase.h"
#include "items/framework/SleepSlot.h"

namespace engine {
class Animator;
class Renderer;
class Transform;
}  // namespace engine
class GrownAnimal;

/// A bench with a lid in the hall. Creatures of any stage sleep on it, hide inside it (the lid
/// opens, in they jump, and they stay hidden for about 4 s) or hide behind it as long. Sleeping
/// on it and hiding inside exclude each other; hiding behind at i needs seat i and inside place i
/// empty. Only a drag takes a creature off it. Nothing of it is saved.
class BenchHall : public ItemBase {
public:
    static constexpr const char* ACTIVATE_SLEEP = "ActivateSleep";
    static constexpr const char* ACTIVATE_HIDE_INSIDE = "ActivateHideInside";
    static constexpr const char* ACTIVATE_HIDE_BEHIND = "ActivateHideBehind";
    static constexpr const char* PICK_UP_ANIMATION = "interactions/bodyBackLeftPickUp01";
    /// Seconds of a hide before the factor drawn from 0.8 to 1.2.
    static constexpr float TIME_HIDE_BASE = 4;
    static constexpr float DROP_SPEED = 50;
    /// Where a creature dropped onto the bench gets off: this far in front of it.
    static constexpr float DROP_RETURN_DEPTH = 1.5f;
    /// The sorting order of the bench's front while someone hides in or behind it (creatures sort
    /// at 0), and at rest.
    static constexpr int FRONT_HIDING_ORDER = 1;
    static constexpr int FRONT_ORDER = -5;

    std::vector<SleepSlot> sleepSlots;
    std::vector<GenericSlot> hideInsideSlots;
    std::vector<GenericSlot> hideBehindSlots;
    /// The lid: bool "Open".
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> hintTransform;
    /// The bench's front, drawn over the creatures hiding in or behind it.
    engine::Ref<engine::Renderer> frontRenderer;

    void Update() override;
    void OnBecameVisible() override { UpdateHints(); }
    void OnBecameInvisible() override;

    void ActivateSleep(GrownAnimal* animal, Completion onComplete);
    void ActivateHideInside(GrownAnimal* animal, Completion onComplete);
    void ActivateHideBehind(GrownAnimal* animal, Completion onComplete);

    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool isDrag) override { return isDrag; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal* animal, const std::string& target) override;

    /// The first place of the kind open to the creature now; null when none.
    SleepSlot* AvailableSeat(const GrownAnimal* animal, bool checkIntent);
    GenericSlot* AvailableInside(const GrownAnimal* animal, bool checkIntent);
    GenericSlot* AvailableBehind(const GrownAnimal* animal, bool checkIntent);
    /// Seconds of one hide: TIME_HIDE_BASE times a factor drawn from 0.8 to 1.2.
    static float DrawHideTime();

    bool hintsShown() const { return hints_.shown(); }

private:
    void End(Slot& slot, bool success);
    void Finish(Slot& slot);
    /// Takes the place and starts the way in; false when the creature was turned away.
    bool TakePlace(Slot& slot, GrownAnimal* animal, Completion onComplete);
    void GetIn(Slot& slot, GrownAnimal* animal, std::function<void(bool)> landed);
    void JumpOff(Slot& slot, std::function<void(bool)> landed);
    void SleepPhase2(SleepSlot& slot);
    void InsidePhase2(GenericSlot& slot);
    void Hidden(GenericSlot& slot);
    void InsidePhase3(GenericSlot& slot);
    void BehindWait(GenericSlot& slot);
    void SetLid(bool open);
    void UpdateFront();
    void UpdateHints();
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }

    bool Interrupted(const Slot& slot) const;

    furniture::DropHints hints_;
    /// The interactions (place and run) that an interruption has reached.
    std::vector<std::pair<const Slot*, int>> interrupted_;
};
