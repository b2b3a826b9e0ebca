#pragma once
#include <functional>

#include "creatures/animation/AnimationTrack.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonUtilityBone.h"

/// Moves the eye-control bone toward a point (override mode) or lets it follow its animation.
class EyeController : public engine::Behaviour, public IEndable {
public:
    /// The utility bone of the eye-control bone.
    engine::Ref<engine::SkeletonUtilityBone> eyeControl;
    /// Seconds to reach a new point.
    float timeToReach = 0.3f;
    int tweenId = -1;

    void Awake() override;
    /// Tweens the eyes toward `worldPos` (ease-out cubic); each call restarts the tween.
    void LookAt(engine::Vec3 worldPos);
    void End(bool instant, std::function<void()> callback) override;
};
