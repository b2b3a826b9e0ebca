#pragma once
#include "story/units/base/BaseUnit.h"

/// Moves the live camera's framing offset to "Offset Amount" over "Duration" seconds, then goes
/// on at "OnComplete".
class CameraOffsetStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* OffsetAmountInput = nullptr;
    engine::ValueInput* DurationInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    engine::FlowContinuation InputContinuation() const override { return engine::FlowContinuation::Later; }
};
