#pragma once
#include "engine/core/Object.h"
#include "house/hints/PressableHint.h"

namespace engine {
class Animator;
}
class HatchableBox;

/// The hint over a box that can be opened: it animates while the box is active and on screen.
class ItemHint : public PressableHint {
public:
    engine::Ref<engine::Animator> hintAnimator;
    engine::Ref<HatchableBox> hatchableBox;

    void Init(Interaction interaction, HatchableBox* box);
    engine::Vec3 GetPosition() const override;
    /// The box stops being selected.
    void DestroyHint() { DestroyThisHint(); }
    /// Whether the hint animates now ("hintActive").
    bool HintActive() const { return hintActive_; }

    void OnBoxStateChange(bool active);
    void OnBoxVisible(bool visible);
    void OnDestroy() override;

private:
    void SetHintActive(bool active);
    bool hintActive_ = false;
    int stateToken_ = 0, visibleToken_ = 0;
};
