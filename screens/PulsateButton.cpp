/*
 * Start records the resting scale and launches one routine, which builds a three-step scale
 * sequence for each pulse and waits it out.
 */
#include "screens/PulsateButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

void PulsateButton::Start() {
    // Must be taken before the first pulse, because every target scale is derived from it.
    originalScale = transform()->localScale();
    StartRoutine(Pulse());
}

engine::Routine PulsateButton::Pulse() {
    co_await engine::WaitRealtime{1.0f};
    while (gameObject()->activeInHierarchy()) {
        engine::TweenManager& tweens = engine::Tweens();
        engine::Transform* own = transform();
        engine::TweenSequence sequence = tweens.Sequence({.ignoreTimeScale = true, .target = gameObject()});
        sequence.Append(tweens.Scale(own, originalScale * 0.9f, {.duration = kSqueezeTime, .ignoreTimeScale = true}));
        sequence.Append(tweens.Scale(own, originalScale * 1.1f, {.duration = kPopTime, .ignoreTimeScale = true}));
        sequence.Append(tweens.Scale(own, originalScale, {.duration = kReturnTime, .ignoreTimeScale = true}));
        // The sequence plays during this wait, so its length counts: 0.375 + 2.5 gives 2.875
        // seconds between pulse starts.
        const float wait = sequence.duration() + kPause;
        co_await engine::WaitRealtime{wait};
    }
}
