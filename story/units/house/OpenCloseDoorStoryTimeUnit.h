#pragma once
#include "story/units/base/BaseUnit.h"

/// Moves a door to an open amount (0 closed, 1 open) over "Time" seconds, showing it first
/// when it is hidden, then goes on at "OnComplete".
class OpenCloseDoorStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* DoorOpenAmountInput = nullptr;
    engine::ValueInput* DoorInput = nullptr;
    engine::ValueInput* TimeInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    engine::FlowContinuation InputContinuation() const override { return engine::FlowContinuation::Later; }
};
