#pragma once
#include <string>

#include "creatures/animation/AttachmentData.h"
#include "engine/core/Object.h"
#include "foundation/sound/SoundItem.h"
#include "items/framework/ItemBase.h"
#include "items/framework/Slot.h"
#include "items/machines/AdultDropHints.h"

namespace engine {
class Transform;
}

/// The kitchen sink: one place where an adult washes. It drops or jumps in, plays one of two
/// washing animations with water drops on its body and a washing sound, and jumps back out.
/// Every wash ends once, through the place's completion: true when it ran to its end.
class Sink : public ItemBase {
public:
    static constexpr const char* ACTIVATE_SINK = "ActivateSink";
    static constexpr const char* JUMP_SOUND = "F2-pet-jump-from floor";
    static constexpr const char* LANDING_SOUND = "F2-pet-land-on-floor";
    static constexpr float DROP_SPEED = 50;

    SinkSlot sinkSlot;
    /// Washing sounds of variants 1 and 2.
    std::string soundKey1;
    std::string soundKey2;
    /// Where the drag hint sits; the sink itself when unset.
    engine::Ref<engine::Transform> hintTransform;
    /// The slot hint shown while an adult is dragged.
    AdultDropHints dropHints;
    AttachmentData attachData1, attachData2, attachData3;

    /// The entry method: the adult washes.
    void ActivateSink(GrownAnimal* animal, Completion onComplete);
    /// The animation name of washing variant 1 or 2.
    static std::string WashAnimation(int variant);

    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool isDrag) override { return isDrag; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

    void Start() override;
    void Update() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    /// Counts the interactions, so that a callback of one that has ended starts nothing.
    int run_ = 0;
    /// A non-instant interruption is bringing the creature back.
    bool leaving_ = false;

    engine::Vec3 SlotPoint() const;
    void JumpTo(GrownAnimal* animal, engine::Vec3 point, std::function<void(bool)> done);
    void Confirm(int run, bool success);
    void Wash(int run);
    void GetOut(int run);
    void End(bool success);
    void SetDrops(GrownAnimal* animal, bool on);
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }
};
