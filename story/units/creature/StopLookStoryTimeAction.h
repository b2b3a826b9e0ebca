#pragma once
#include "story/units/base/BaseUnit.h"

/// Stops any eye-following of a creature and releases its eyes at once.
class StopLookStoryTimeAction : public BaseUnit {
public:
    engine::ValueInput* AnimalInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
