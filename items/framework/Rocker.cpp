/*
 * Sets the target's tilt each frame from a sine over the animator's state time, or shrinks the
 * last tilt toward zero outside the rocking states.
 */
#include "items/framework/Rocker.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Rocker::Update() {
    if (!animator || !target) return;
    const std::string& state = animator->currentStateName();
    const bool rocking = std::find(rockingStates.begin(), rockingStates.end(), state) != rockingStates.end();
    if (rocking) {
        // Only the fraction of the play counts: time 2.25 gives 0.25, the sine's peak, so the tilt
        // equals the amplitude.
        const double t = animator->normalizedTime();
        angle_ = amplitude * static_cast<float>(std::sin((t - std::floor(t)) * 6.283185307));
    } else {
        // Back to rest over a few frames.
        angle_ *= std::max(0.0f, 1 - 8 * engine::Time::deltaTime());
        if (std::abs(angle_) < 0.01f) angle_ = 0;
    }
    target->SetLocalEulerAngles({0, 0, angle_});
}
