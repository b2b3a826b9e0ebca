#pragma once
#include "engine/core/Object.h"
#include "house/hints/PressableHint.h"

namespace engine {
class Animator;
class Transform;
}
class HatchableBox;

/// The hint over a box that can be opened: it animates while the box is active and on screen.
class ItemHint : public PressableHint {
public:
    engine::Ref<engine::Animator> hintAnimator;
    engine::Ref<HatchableBox> hatchableBox;
    /// What the child sees: shown with the hint, bobbing while the hint animates.
    engine::Ref<engine::Transform> picture;

    void Init(Interaction interaction, HatchableBox* box);
    engine::Vec3 GetPosition() const override;
    /// The box stops being selected.
    void DestroyHint() { DestroyThisHint(); }
    /// Whether the hint animates now ("hintActive").
    bool HintActive() const { return hintActive_; }

    void Show() override;
    void Hide() override;
    void Update() override;

    void OnBoxStateChange(bool active);
    void OnBoxVisible(bool visible);
    void OnDestroy() override;

private:
    void SetHintActive(bool active);
    void ShowPicture(bool shown);
    bool hintActive_ = false;
    float bobTime_ = 0;
    engine::Vec3 pictureRest_;
    bool restKnown_ = false;
    int stateToken_ = 0, visibleToken_ = 0;
};
