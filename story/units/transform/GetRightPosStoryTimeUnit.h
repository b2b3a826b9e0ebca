#pragma once
#include "story/units/base/BaseUnit.h"

/// Gives "Position": a point just beyond the screen's right edge.
class GetRightPosStoryTimeUnit : public BaseUnit {
public:
    engine::ValueOutput* PositionOutput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
