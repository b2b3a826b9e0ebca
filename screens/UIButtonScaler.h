#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"

/// Shrinks a button while it is pressed and springs it back on release, with an optional slow
/// pulse while it is left alone. Screens follow the press through OnAnimateIn / OnAnimateOut.
class UIButtonScaler : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    /// Raised at a press, before the press animation, with indexForEvent.
    engine::Event<int> OnAnimateIn;
    /// Raised when the release (or disable) animation has ended, with indexForEvent.
    engine::Event<int> OnAnimateOut;
    /// What is scaled; the own transform when unset.
    engine::Ref<engine::Transform> activeTransform;
    float ScaleTime = 0.15f;
    float ScaleMin = 0.8f;
    float ScaleMax = 1.0f;
    /// Use the vector scales below instead of the uniform ones.
    bool separate = false;
    engine::Vec3 ScaleMinVec{0.85f, 0.85f, 1};
    engine::Vec3 ScaleMaxVec{1, 1, 1};
    bool idleAnimationEnabled = false;
    float idleAnimationTime = 0.7f;
    float idleScaleMin = 0.9f;
    engine::TweenHandle activeTween;
    int indexForEvent = -1;
    bool clickAnimationEnabled = true;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    /// Off: animates back to rest, then raises OnAnimateOut without restarting the pulse.
    void EnableScaling(bool enable);
    /// Pulses between rest and idleScaleMin for ever, when idleAnimationEnabled.
    void StartIdleAnimation();
    void DisableIdleAnimation();
    void CancelActiveTween(bool resetScale);
    void SetIndex(int index) { indexForEvent = index; }

    engine::Vec3 RestScale() const { return separate ? ScaleMaxVec : engine::Vec3{ScaleMax, ScaleMax, ScaleMax}; }
    engine::Vec3 PressedScale() const { return separate ? ScaleMinVec : engine::Vec3{ScaleMin, ScaleMin, ScaleMin}; }

    void Awake() override;

private:
    engine::Transform* Target();
    void AnimateToRest(bool restartIdle);
};
