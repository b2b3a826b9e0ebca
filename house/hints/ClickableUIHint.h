#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "foundation/touch/IClickable.h"
#include "foundation/touch/TapTravel.h"

namespace engine {
class Transform;
}

/// The tappable screen-edge marker of a hint out of view: it squeezes under the finger and, when
/// let go, scrolls the camera to the hint (its transform when set, else its position).
class ClickableUIHint : public engine::Behaviour, public IClickable {
public:
    static constexpr float SCROLL_TIME = 1.5f;
    /// A press that travels farther (screen pixels) scrolls the house instead.
    static constexpr float MAX_TRAVEL = 50;

    engine::Ref<engine::Transform> activeTransform;
    float ScaleTime = 0.15f, ScaleMin = 0.85f, ScaleMax = 1;
    bool separate = false;
    engine::Vec3 ScaleMinVec{0.85f, 0.85f, 1}, ScaleMaxVec{1, 1, 1};
    engine::Vec3 scrollToPos;
    engine::Ref<engine::Transform> scrollToTransform;
    engine::TweenHandle activeTween;

    void Init(engine::Transform* target) { scrollToTransform = target; }
    void Init(engine::Vec3 position) { scrollToPos = position; }
    void CancelActiveTween(bool resetScale);

    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3 touchPos) override;
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 45; }

    void Awake() override;
    void OnDestroy() override { activeTween.Cancel(); }

private:
    engine::Vec3 Pressed() const { return separate ? ScaleMinVec : engine::Vec3{ScaleMin, ScaleMin, ScaleMin}; }
    engine::Vec3 Released() const { return separate ? ScaleMaxVec : engine::Vec3{ScaleMax, ScaleMax, ScaleMax}; }
    TapTravel travel_;
};
