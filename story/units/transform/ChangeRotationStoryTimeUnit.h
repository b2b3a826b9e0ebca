#pragma once
#include "story/units/transform/ChangeTransformStoryTimeUnit.h"

/// Animates the object's world rotation (Euler degrees) from "Start Rotation" to "Target Rotation" along "Curve"
/// over "Time" seconds.
class ChangeRotationStoryTimeUnit : public ChangeTransformStoryTimeUnit {
protected:
    const char* AnimatedValue() const override { return "Rotation"; }
    void Animate(StoryTimeServices& services, engine::Transform* transform, engine::Vec3 start, engine::Vec3 target,
                 const engine::AnimationCurve& curve, float time, StoryTimeServices::Callback complete,
                 StoryTimeServices::Progress progress) override {
        services.ChangeRotation(transform, start, target, curve, time, std::move(complete), std::move(progress));
    }
};
