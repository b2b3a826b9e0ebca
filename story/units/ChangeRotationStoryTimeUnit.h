#pragma once
#include "story/units/BaseProgressUnit.h"
#include "story/units/StoryValueTypes.h"

/// Animates the object's rotation (Euler angles, degrees) from "Start Rotation" to "Target Rotation" along "Curve"
/// over "Time" seconds.
class ChangeRotationStoryTimeUnit : public BaseProgressUnit {
public:
    engine::ValueInput* ObjectInput = nullptr;
    engine::ValueInput* TimeInput = nullptr;
    engine::ValueInput* StartRotationInput = nullptr;
    engine::ValueInput* TargetRotationInput = nullptr;
    engine::ValueInput* CurveInput = nullptr;
    /// The default of every curve port of this class: 3t² - 2t³ from (0, 0) to (1, 1).
    static inline const engine::AnimationCurve defaultAnimationCurve = StoryValueTypes::DefaultCurve();

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
