#pragma once
#include "story/units/base/BaseUnit.h"

/// Has an adult use an item action's story interaction, then goes on at "OnComplete" whatever
/// the interaction reports.
class InteractWithObjectOfInterestStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* AnimalInput = nullptr;
    engine::ValueInput* ObjectInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    engine::FlowContinuation InputContinuation() const override { return engine::FlowContinuation::Later; }
};
