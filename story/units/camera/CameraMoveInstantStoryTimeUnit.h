#pragma once
#include "story/units/base/BaseUnit.h"

/// Puts the live camera at the x and y of "Position" at once.
class CameraMoveInstantStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* PositionInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
