#pragma once
#include "story/units/base/BaseUnit.h"

/// Turns a creature's eyes to "Position"; they stay there until released.
class LookAtWithEyesStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* AnimalInput = nullptr;
    engine::ValueInput* PositionInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
