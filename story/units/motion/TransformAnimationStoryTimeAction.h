#pragma once
#include "story/units/base/BaseProgressUnit.h"
#include "story/units/base/StoryValueTypes.h"

/// Animates position, rotation and scale at once, from where the object is to the three targets,
/// each along its own curve, over "Time" seconds.
class TransformAnimationStoryTimeAction : public BaseProgressUnit {
public:
    engine::ValueInput* ObjectInput = nullptr;
    engine::ValueInput* TimeInput = nullptr;
    engine::ValueInput* TargetPositionInput = nullptr;
    engine::ValueInput* PositionCurveInput = nullptr;
    engine::ValueInput* TargetRotationInput = nullptr;
    engine::ValueInput* RotationCurveInput = nullptr;
    engine::ValueInput* TargetScaleInput = nullptr;
    engine::ValueInput* ScaleCurveInput = nullptr;
    /// The default of every curve port of this class: 3t² - 2t³ from (0, 0) to (1, 1).
    static inline const engine::AnimationCurve defaultAnimationCurve = StoryValueTypes::DefaultCurve();

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
