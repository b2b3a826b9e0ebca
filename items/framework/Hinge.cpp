/*
 * Moves an openness value at a constant rate toward the animator's bool each frame, then turns the
 * target by a cosine-eased share of the open angle.
 */
#include "items/framework/Hinge.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Hinge::Update() {
    if (!animator || !target) return;
    const float goal = animator->GetBool(parameter) ? 1.0f : 0.0f;
    // With zero or negative seconds the step is 1, so the part turns fully in one frame.
    const float step = seconds > 0 ? engine::Time::deltaTime() / seconds : 1;
    openness_ = goal > openness_ ? std::min(goal, openness_ + step) : std::max(goal, openness_ - step);
    // Eased at both ends, so the lid settles instead of clacking.
    const float eased = 0.5f - 0.5f * std::cos(openness_ * 3.14159265f);
    target->SetLocalEulerAngles({0, 0, openAngle * eased});
}
