#pragma once
#include "story/units/base/BaseUnit.h"

/// Turns touches and camera dragging off, readies the listed creatures for the story and goes on
/// at "OnComplete" once they are ready.
class SetupAnimalUnit : public BaseUnit {
public:
    engine::ValueInput* AnimalsInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    engine::FlowContinuation InputContinuation() const override { return engine::FlowContinuation::Later; }
};
