#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"
#include "items/framework/ItemBase.h"
#include "items/framework/JumpSlot.h"
#include "items/framework/SleepSlot.h"
#include "foundation/touch/TapTravel.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
class GrownAnimal;

/// The furniture bed of grown creatures. Place i is sleep slot i with jump slot i (when the bed
/// has that many); a kid or adult sleeps in a place for 0.8 to 1.2 times its sleep time, an adult
/// bounces on it 3 to 6 times, and a tap makes the pillows bounce. Nothing of it is saved.
class Bed : public ItemBase, public IClickable {
public:
    enum class ClickAnimationType { ITEM_BOUNCE = 0, PILLOW_BOUNCES = 1 };
    static constexpr const char* ACTIVATE_SLEEP = "ActivateSleep";
    static constexpr const char* ACTIVATE_JUMP = "ActivateJump";
    static constexpr float DROP_SPEED = 50;
    /// How far in front of the bed a creature dropped into it lands when it wakes.
    static constexpr float DROP_RETURN_DEPTH = 2.5f;

    std::vector<SleepSlot> sleepSlots;
    std::vector<JumpSlot> jumpSlots;
    engine::Ref<engine::Animator> animator;
    ClickAnimationType clickAnimType = ClickAnimationType::PILLOW_BOUNCES;
    int pillowCount = 0;
    engine::Ref<engine::Transform> hintTransform;
    bool hintsShown = false;
    SoundItem jumpSound, landingSound;
    float maxDrag = 50;
    TapTravel tapTravel;

    void Start() override;
    void Update() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    // Entry methods, named by the creatures' actions.
    void ActivateSleep(GrownAnimal* animal, Completion onComplete);
    void ActivateJump(GrownAnimal* animal, Completion onComplete);

    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    /// Marks the creature's slot; its running phase sees the interruption through the creature's
    /// failed sleep, jump or bounce. The caller always gets its answer.
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    void InterruptAll(bool instant, const std::string& target, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool) override { return true; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal* animal, const std::string& target) override;

    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3 touchPos) override;
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 50; }

    // Animation events of the pillow animations.
    void BounceStartEvent();
    void BounceLandingEvent();

    /// The world point of a slot: its bone on the bed's skeleton (else the bed), plus its offset.
    engine::Vec3 SlotPoint(const Slot& slot) const;
    bool IsPlaceFree(int index) const;
    /// The lowest free place, with the slots' reservations for others counting as taken when
    /// `honourIntents`; -1 when none.
    int FirstFreePlace(GrownAnimal* animal, bool honourIntents) const;
    /// The free place whose sleep slot is nearest to `position` (ties: the lower index); -1 when none.
    int NearestFreePlace(engine::Vec3 position) const;

private:
    JumpSlot* JumpSlotAt(int index);
    const JumpSlot* JumpSlotAt(int index) const;
    static bool Honours(const Slot& slot, GrownAnimal* animal, bool checkIntent);
    static bool HoldsNobody(const Slot& slot) { return !slot.activeAnimal; }

    int TrackOf(const Slot& slot) const;
    void ShowSlotAnimation(const Slot& slot);
    void FadeTrack(const Slot& slot);
    void End(Slot& slot, bool success);

    void SleepPhase1Confirm(SleepSlot& slot, bool success);
    void SleepPhase2(SleepSlot& slot);
    void SleepPhase3(SleepSlot& slot);
    void JumpOff(Slot& slot);
    void BounceTimes(JumpSlot& slot, int count);
    void EndBouncing(JumpSlot& slot);

    void UpdateHints();
    void ShowHints();
    void HideHintsNow();
};
