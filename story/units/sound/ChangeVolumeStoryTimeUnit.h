#pragma once
#include "story/units/base/BaseProgressUnit.h"
#include "story/units/base/StoryValueTypes.h"

/// Glides a sound's volume from "Start Volume" to "Target Volume" along "Curve" over "Time"
/// seconds.
class ChangeVolumeStoryTimeUnit : public BaseProgressUnit {
public:
    engine::ValueInput* SoundObjectInput = nullptr;
    engine::ValueInput* TimeInput = nullptr;
    engine::ValueInput* StartVolumeInput = nullptr;
    engine::ValueInput* TargetVolumeInput = nullptr;
    engine::ValueInput* CurveInput = nullptr;
    /// The default of the curve port: 3t² - 2t³ from (0, 0) to (1, 1).
    static inline const engine::AnimationCurve defaultAnimationCurve = StoryValueTypes::DefaultCurve();

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
