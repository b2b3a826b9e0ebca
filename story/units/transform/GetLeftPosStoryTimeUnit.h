#pragma once
#include "story/units/base/BaseUnit.h"

/// Gives "Position": a point just beyond the screen's left edge, where a creature can enter.
class GetLeftPosStoryTimeUnit : public BaseUnit {
public:
    engine::ValueOutput* PositionOutput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
