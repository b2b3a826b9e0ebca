#pragma once
#include "story/units/base/BaseUnit.h"

/// Makes a kid or adult jump to "Target", then goes on at "OnComplete" (also when the jump
/// fails, with a warning, so the story does not hang).
class JumpStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* AnimalInput = nullptr;
    engine::ValueInput* TargetInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    engine::FlowContinuation InputContinuation() const override { return engine::FlowContinuation::Later; }
};
