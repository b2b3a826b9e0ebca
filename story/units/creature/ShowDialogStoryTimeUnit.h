#pragma once
#include "story/units/base/BaseUnit.h"

/// Has a creature say one dialog stage facing "Direction" for "Time" seconds, then goes on at
/// "OnComplete".
class ShowDialogStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* AnimalInput = nullptr;
    engine::ValueInput* TimeInput = nullptr;
    engine::ValueInput* DirectionInput = nullptr;
    engine::ValueInput* DialogItemInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    engine::FlowContinuation InputContinuation() const override { return engine::FlowContinuation::Later; }
};
