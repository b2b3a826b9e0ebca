#pragma once
#include "story/units/base/BaseUnit.h"

/// Shows the instruction picture for "Time" seconds, then goes on at "OnComplete".
class ShowInstructionsStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* TimeInput = nullptr;
    engine::ValueInput* ImageInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    engine::FlowContinuation InputContinuation() const override { return engine::FlowContinuation::Later; }
};
