#pragma once
#include "story/units/base/BaseProgressUnit.h"
#include "story/units/base/StoryValueTypes.h"

/// Glides a sound's pitch from "Start Position" to "Target Position" semitones (0 is the
/// normal pitch) along "Curve" over "Time" seconds.
class ChangePitchStoryTimeUnit : public BaseProgressUnit {
public:
    engine::ValueInput* SoundObjectInput = nullptr;
    engine::ValueInput* TimeInput = nullptr;
    engine::ValueInput* StartPositionInput = nullptr;
    engine::ValueInput* TargetPositionInput = nullptr;
    engine::ValueInput* CurveInput = nullptr;
    /// The pitch factor of one semitone.
    static constexpr float pitchBase = 1.05946f;
    /// The default of the curve port: 3t² - 2t³ from (0, 0) to (1, 1).
    static inline const engine::AnimationCurve defaultAnimationCurve = StoryValueTypes::DefaultCurve();

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
