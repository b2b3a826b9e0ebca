#pragma once
#include "story/units/base/BaseUnit.h"

/// Gives "Position": the input point moved onto the house floor at its depth.
class GetGroundPositionStoryTimeUnit : public BaseUnit {
public:
    engine::ValueOutput* PositionOutput = nullptr;
    engine::ValueInput* PositionInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
