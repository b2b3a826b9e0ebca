/*
 * Declares a flow unit with two inputs, an object and the state to give it.
 */
#pragma once
#include "story/units/base/BaseUnit.h"

/// Makes an object active or inactive.
class ActivateObjectStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* GameObjectInput = nullptr;
    engine::ValueInput* SetActiveInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
