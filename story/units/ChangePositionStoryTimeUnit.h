#pragma once
#include "story/units/BaseProgressUnit.h"
#include "story/units/StoryValueTypes.h"

/// Animates the object's world position from "Start Position" to "Target Position" along "Curve"
/// over "Time" seconds.
class ChangePositionStoryTimeUnit : public BaseProgressUnit {
public:
    engine::ValueInput* ObjectInput = nullptr;
    engine::ValueInput* TimeInput = nullptr;
    engine::ValueInput* StartPositionInput = nullptr;
    engine::ValueInput* TargetPositionInput = nullptr;
    engine::ValueInput* CurveInput = nullptr;
    /// The default of every curve port of this class: 3t² - 2t³ from (0, 0) to (1, 1).
    static inline const engine::AnimationCurve defaultAnimationCurve = StoryValueTypes::DefaultCurve();

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
