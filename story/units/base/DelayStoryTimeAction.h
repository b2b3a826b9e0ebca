#pragma once
#include "story/units/base/BaseUnit.h"

/// Waits "Time" seconds of scaled game time, then goes on at "OnComplete" in a new flow.
class DelayStoryTimeAction : public BaseUnit {
public:
    engine::ValueInput* TimeInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    engine::FlowContinuation InputContinuation() const override { return engine::FlowContinuation::Later; }
};
