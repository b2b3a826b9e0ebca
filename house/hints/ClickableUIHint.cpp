/*
 * Squeezes a marker while it is pressed and scrolls the camera on release if the finger hardly
 * moved. Each press or release cancels the previous scale tween before starting its own, so two
 * never drive the scale at once.
 */
#include "house/hints/ClickableUIHint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "house/camera/CameraController.h"

void ClickableUIHint::Awake() {
    if (!activeTransform) activeTransform = transform();
}

void ClickableUIHint::CancelActiveTween(bool resetScale) {
    if (resetScale && activeTransform) activeTransform->SetLocalScale(Released());
    activeTween.Cancel();
}

void ClickableUIHint::OnClickStart(engine::Vec3 touchPos) {
    travel_.Start(touchPos);
    CancelActiveTween(true);
    if (activeTransform)
        activeTween = engine::Tweens().Scale(activeTransform.get(), Pressed(),
                                             {.duration = ScaleTime, .ease = engine::Ease::OutBack, .target = this});
}

void ClickableUIHint::OnClickContinue(engine::Vec3 touchPos) { travel_.Continue(touchPos, MAX_TRAVEL); }

void ClickableUIHint::OnClickEnd(engine::Vec3) {
    // No reset here: the release grows from whatever squeezed size the press had reached.
    CancelActiveTween(false);
    if (activeTransform)
        activeTween = engine::Tweens().Scale(activeTransform.get(), Released(),
                                             {.duration = ScaleTime, .ease = engine::Ease::OutBack, .target = this});
    // Checked after the release tween has started, so a drag also lets the marker spring back.
    if (!travel_.IsTap(MAX_TRAVEL)) return;
    CameraController* camera = CameraController::Instance.get();
    if (!camera) return;
    if (scrollToTransform)
        camera->ScrollTo(scrollToTransform.get(), nullptr, SCROLL_TIME);
    else
        camera->ScrollTo(scrollToPos, nullptr, SCROLL_TIME);
}
