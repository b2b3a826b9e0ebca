#pragma once
#include "story/units/base/BaseUnit.h"

/// Shakes the live camera with the controller's default curve, then goes on at "OnComplete".
class CameraShakeStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* AmplitudeInput = nullptr;
    engine::ValueInput* FrequencyInput = nullptr;
    engine::ValueInput* DurationInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    engine::FlowContinuation InputContinuation() const override { return engine::FlowContinuation::Later; }
};
