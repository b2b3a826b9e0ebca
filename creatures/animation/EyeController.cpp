/*
 * Steers the eye bone by switching it between following its animation and being overridden by a
 * tween. LookAt takes control and End gives it back; tweenId links the two, with -1 meaning that
 * no tween is running.
 */
#include "creatures/animation/EyeController.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

void EyeController::Awake() {
    if (eyeControl) eyeControl->mode = engine::SkeletonUtilityBone::Mode::Follow;
}

void EyeController::LookAt(engine::Vec3 worldPos) {
    if (!eyeControl) return;
    eyeControl->mode = engine::SkeletonUtilityBone::Mode::Override;
    engine::TweenManager& tweens = engine::TweenManager::Current();
    // The old tween goes first, or two tweens would pull the bone toward different points.
    if (tweenId != -1) tweens.Cancel(tweenId);
    engine::TweenDef def;
    def.duration = timeToReach;
    def.ease = engine::Ease::OutCubic;
    // The tween can outlive this component, so the callback holds a checked reference instead of a
    // bare `this`.
    def.onComplete = [ref = engine::Ref<EyeController>(this)] {
        if (ref) ref->tweenId = -1;
    };
    tweenId = tweens.Move(eyeControl->transform(), worldPos, def).id();
}

void EyeController::End(bool, std::function<void()> callback) {
    if (tweenId != -1) engine::TweenManager::Current().Cancel(tweenId);
    tweenId = -1;
    if (eyeControl) eyeControl->mode = engine::SkeletonUtilityBone::Mode::Follow;
    if (callback) callback();
}
