#pragma once
#include "story/units/transform/ChangeTransformStoryTimeUnit.h"

/// Animates the object's world position from "Start Position" to "Target Position" along "Curve"
/// over "Time" seconds.
class ChangePositionStoryTimeUnit : public ChangeTransformStoryTimeUnit {
protected:
    const char* AnimatedValue() const override { return "Position"; }
    void Animate(StoryTimeServices& services, engine::Transform* transform, engine::Vec3 start, engine::Vec3 target,
                 const engine::AnimationCurve& curve, float time, StoryTimeServices::Callback complete,
                 StoryTimeServices::Progress progress) override {
        services.ChangePosition(transform, start, target, curve, time, std::move(complete), std::move(progress));
    }
};
