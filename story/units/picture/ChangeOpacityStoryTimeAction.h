#pragma once
#include "story/units/base/BaseProgressUnit.h"
#include "story/units/base/StoryValueTypes.h"

/// Fades every renderer of the object and its active descendants to "Target Opacity", each from
/// its own alpha and keeping its colour, over "Time" seconds.
class ChangeOpacityStoryTimeAction : public BaseProgressUnit {
public:
    engine::ValueInput* ObjectInput = nullptr;
    engine::ValueInput* TimeInput = nullptr;
    engine::ValueInput* TargetOpacityInput = nullptr;
    engine::ValueInput* OpacityCurveInput = nullptr;
    /// The default of every curve port of this class: 3t² - 2t³ from (0, 0) to (1, 1).
    static inline const engine::AnimationCurve defaultAnimationCurve = StoryValueTypes::DefaultCurve();

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
