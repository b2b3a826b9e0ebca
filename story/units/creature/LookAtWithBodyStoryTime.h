#pragma once
#include "story/units/base/BaseUnit.h"

/// Turns a creature's body toward "Position" (through its body-turn poses, when it has them).
class LookAtWithBodyStoryTime : public BaseUnit {
public:
    engine::ValueInput* AnimalInput = nullptr;
    engine::ValueInput* PositionInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
