#pragma once
#include "story/units/base/BaseUnit.h"

/// Walks a kid or adult to "Target" at top speed when it is on screen; off screen it is put on
/// the floor below the target at once and the graph goes on in the same flow.
class MoveOrTeleportStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* AnimalInput = nullptr;
    engine::ValueInput* TargetInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
