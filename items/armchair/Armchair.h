#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/sound/SoundItem.h"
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

/// A rocking armchair. Kids and adults (as its seats allow) sleep in it and rock with it; while a
/// kid sleeps, an adult may stand at it and swing it until the kid wakes. A tap swings the chair
/// once unless an adult swings it. Nothing of it is saved.
class Armchair : public ItemBase, public IClickable {
public:
    static constexpr const char* ACTIVATE_SLEEP = "ActivateSleep";
    static constexpr const char* ACTIVATE_SWING = "ActivateSwing";
    static constexpr const char* SWING_ANIMATION = "interactions/bodyLeftChairSwing01";
    static constexpr float DROP_SPEED = 50;
    /// Where a creature dropped into a seat gets off when it wakes: this far in front of the chair.
    static constexpr float DROP_RETURN_DEPTH = 2.5f;
    static constexpr int PRIORITY = 51;

    std::vector<SleepSlot> sleepSlots;
    std::vector<GenericSlot> swingSlots;
    /// Bool "Swinging" while an adult swings the chair; trigger "SwingTrigger" for one swing.
    engine::Ref<engine::Animator> animator;
    /// The rocking part; a sleeper rides on it.
    engine::Ref<engine::Transform> armchairBodyTransform;
    engine::Ref<engine::Transform> hintTransform;
    bool isSleepingKid = false;
    bool isSwinging = false;
    float maxDrag = 50;
    TapTravel tapTravel;
    SoundItem swingSound;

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

    /// Animation event of each swing while an adult swings the chair.
    void PlaySwingAnimation();

    /// The first seat that holds nobody, fits the creature's stage and kind and (with
    /// `honourIntents`) is reserved by nobody else; null when none.
    SleepSlot* AvailableSeat(const GrownAnimal* animal, bool honourIntents);
    /// A free swing place for an adult while a kid sleeps in a seat open to all; null when none.
    GenericSlot* AvailableSwingPlace(const GrownAnimal* animal, bool honourIntents);
    /// The free seat (any stage; birds only where the seat allows) nearest to `position`.
    SleepSlot* NearestSeat(const GrownAnimal* animal, engine::Vec3 position);

    bool hintsShown() const { return hints_.shown(); }

private:
    int TrackOf(const SleepSlot& slot) const;
    void End(Slot& slot, bool success);
    void FadeAndEnd(SleepSlot& slot);
    void SleepPhase1Result(SleepSlot& slot, bool success);
    void SleepPhase2(SleepSlot& slot);
    void SleepPhase3(SleepSlot& slot);
    void LeaveChair(SleepSlot& slot);
    engine::Routine SwingWhileKidSleeps(GenericSlot* slot, int run);
    void UpdateHints();
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }

    furniture::Riders riders_;
    furniture::DropHints hints_;
};
