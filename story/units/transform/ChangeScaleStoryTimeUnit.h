#pragma once
#include "story/units/transform/ChangeTransformStoryTimeUnit.h"

/// Animates the object's local scale from "Start Scale" to "Target Scale" along "Curve"
/// over "Time" seconds.
class ChangeScaleStoryTimeUnit : public ChangeTransformStoryTimeUnit {
protected:
    const char* AnimatedValue() const override { return "Scale"; }
    void Animate(StoryTimeServices& services, engine::Transform* transform, engine::Vec3 start, engine::Vec3 target,
                 const engine::AnimationCurve& curve, float time, StoryTimeServices::Callback complete,
                 StoryTimeServices::Progress progress) override {
        services.ChangeScale(transform, start, target, curve, time, std::move(complete), std::move(progress));
    }
};
