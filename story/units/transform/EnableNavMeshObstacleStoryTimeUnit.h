#pragma once
#include "story/units/base/BaseUnit.h"

/// Switches every path-finding obstacle on the object and its active descendants on or off.
class EnableNavMeshObstacleStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* ObjectInput = nullptr;
    engine::ValueInput* EnableInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
