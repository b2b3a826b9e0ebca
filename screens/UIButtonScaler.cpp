/*
 * Plays one scale animation at a time on a button: the idle pulse, the shrink on press or the
 * spring back. The three share the single handle activeTween, so each start first goes through
 * CancelActiveTween. A release runs AnimateToRest, whose completion can start the pulse again.
 */
#include "screens/UIButtonScaler.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

engine::Transform* UIButtonScaler::Target() {
    if (!activeTransform) activeTransform = transform();
    return activeTransform.get();
}

void UIButtonScaler::Awake() {
    Target();
    StartIdleAnimation();
}

void UIButtonScaler::StartIdleAnimation() {
    if (!idleAnimationEnabled) return;
    engine::Transform* target = Target();
    if (!target) return;
    // Puts the target at rest size first, so the pulse swings between rest and idleScaleMin, not
    // between idleScaleMin and a half-finished press.
    CancelActiveTween(true);
    activeTween = engine::Tweens().Scale(target, {idleScaleMin, idleScaleMin, idleScaleMin},
                                         {.duration = idleAnimationTime,
                                          .loops = engine::TweenDef::kInfiniteLoops,
                                          .pingPong = true,
                                          .target = gameObject()});
}

void UIButtonScaler::DisableIdleAnimation() {
    idleAnimationEnabled = false;
    // The handle is shared, so this also ends a press or release animation that is running and
    // snaps the button to rest size.
    CancelActiveTween(true);
}

void UIButtonScaler::CancelActiveTween(bool resetScale) {
    if (resetScale) {
        if (engine::Transform* target = Target()) target->SetLocalScale(RestScale());
    }
    if (activeTween) engine::Tweens().Cancel(activeTween);
    activeTween = {};
}

void UIButtonScaler::OnPointerDown(engine::PointerEventData&) {
    if (!clickAnimationEnabled) return;
    OnAnimateIn.Invoke(indexForEvent);
    CancelActiveTween(true);
    engine::Transform* target = Target();
    if (!target) return;
    activeTween = engine::Tweens().Scale(target, PressedScale(),
                                         {.duration = ScaleTime, .ease = engine::Ease::OutBack, .target = gameObject()});
}

void UIButtonScaler::OnPointerUp(engine::PointerEventData&) {
    if (!clickAnimationEnabled) return;
    AnimateToRest(true);
}

void UIButtonScaler::AnimateToRest(bool restartIdle) {
    // The present scale is kept on purpose: the spring back starts from the pressed size, for
    // example 0.8 up to 1.0, where a reset would leave nothing to animate.
    CancelActiveTween(false);
    engine::Transform* target = Target();
    if (!target) return;
    engine::Ref<UIButtonScaler> self(this);
    activeTween = engine::Tweens().Scale(target, RestScale(),
                                         {.duration = ScaleTime,
                                          .ease = engine::Ease::OutBack,
                                          .target = gameObject(),
                                          .onComplete = [self, restartIdle] {
                                              UIButtonScaler* scaler = self.get();
                                              if (!scaler) return;
                                              // Cleared before the pulse starts, because
                                              // StartIdleAnimation stores its new handle here;
                                              // clearing afterwards would lose it and the pulse
                                              // could no longer be cancelled.
                                              scaler->activeTween = {};
                                              if (restartIdle) scaler->StartIdleAnimation();
                                              scaler->OnAnimateOut.Invoke(scaler->indexForEvent);
                                          }});
}

void UIButtonScaler::EnableScaling(bool enable) {
    clickAnimationEnabled = enable;
    // OnPointerUp returns early once the flag is off, so a button disabled while held has to be
    // brought back here.
    if (!enable) AnimateToRest(false);
}
