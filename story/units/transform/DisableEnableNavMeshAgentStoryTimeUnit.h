#pragma once
#include "story/units/base/BaseUnit.h"

/// Switches a kid's or adult's path-finding agent on or off.
class DisableEnableNavMeshAgentStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* AnimalInput = nullptr;
    engine::ValueInput* EnableInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
