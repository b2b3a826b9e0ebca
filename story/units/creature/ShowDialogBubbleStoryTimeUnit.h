#pragma once
#include "story/units/base/BaseUnit.h"

/// Shows a thought bubble with an emoticon over a creature for "Time" seconds, then goes on at
/// "OnComplete".
class ShowDialogBubbleStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* AnimalInput = nullptr;
    engine::ValueInput* TimeInput = nullptr;
    engine::ValueInput* EmoticonItemInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    engine::FlowContinuation InputContinuation() const override { return engine::FlowContinuation::Later; }
};
