#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/touch/IClickable.h"
#include "foundation/touch/TapTravel.h"
#include "items/framework/FurnitureMoves.h"
#include "items/framework/ItemBase.h"
#include "items/framework/SleepSlot.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
class GrownAnimal;

/// A pram. A kid (or an adult, where a place allows) climbs or is dropped in and sleeps, riding
/// with the pram's rocking; while a kid sleeps an adult may rock it two to four times, pushing it
/// before each swing. A tap swings a pram nobody rocks once. Nothing of it is saved.
class Stroller : public ItemBase, public IClickable {
public:
    static constexpr const char* ACTIVATE_SLEEP = "ActivateSleep";
    static constexpr const char* ACTIVATE_SWING = "ActivateSwing";
    static constexpr const char* ANIMATION_LOOP_PARAM = "MovementLoops";
    static constexpr const char* PUSH_ANIMATION = "interactions/bodyRightItemExchange01";
    static constexpr int MIN_SWINGS = 2, MAX_SWINGS = 4;
    static constexpr float DROP_SPEED = 50;
    /// Where a creature dropped in gets out: this far in front of the pram.
    static constexpr float DROP_RETURN_DEPTH = 2.5f;
    static constexpr int PRIORITY = 51;

    std::vector<SleepSlot> sleepSlots;
    std::vector<GenericSlot> swingSlots;
    /// Swings while "MovementLoops" is above 0; each loop's end calls `OnAnimationLoopComplete`.
    engine::Ref<engine::Animator> animator;
    /// The rocking basket; a sleeper rides on it.
    engine::Ref<engine::Transform> parentingTransform;
    engine::Ref<engine::Transform> hintTransform;
    float maxDrag = 50;
    TapTravel tapTravel;

    void Update() override;
    void OnBecameVisible() override { UpdateHints(); }
    void OnBecameInvisible() override;

    void ActivateSleep(GrownAnimal* animal, Completion onComplete);
    void ActivateSwing(GrownAnimal* animal, Completion onComplete);

    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool) override { return true; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

    void OnClickStart(engine::Vec3 touchPos) override { tapTravel.Start(touchPos); }
    void OnClickContinue(engine::Vec3 touchPos) override { tapTravel.Continue(touchPos, maxDrag); }
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return PRIORITY; }

    /// Animation event at the end of each swing.
    void OnAnimationLoopComplete();

    SleepSlot* FreeSleepSlot(const GrownAnimal* animal, bool honourIntents);
    GenericSlot* FreeSwingSlot(const GrownAnimal* animal, bool honourIntents);
    /// Push animations started in the current or last rocking.
    int pushes() const { return pushes_; }
    bool hintsShown() const { return hints_.shown(); }

private:
    int TrackOf(const Slot& slot) const;
    void SleepEntered(SleepSlot& slot, bool success);
    void Sleep(SleepSlot& slot);
    void Leave(SleepSlot& slot);
    void FadeAndEnd(SleepSlot& slot);
    void Detach(SleepSlot& slot);
    void Push();
    void End(Slot& slot, bool success);
    int Loops() const;
    void SetLoops(int loops);
    void UpdateHints();
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }

    furniture::Riders riders_;
    int pushes_ = 0;
    furniture::DropHints hints_;
};
