#pragma once
#include "story/units/base/BaseUnit.h"

/// Makes a copy of a template (an empty object without one) for the story, placed, scaled and
/// switched per "Is Active", and hands it on at "Spawned".
class SpawnObjectStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* ObjectInput = nullptr;
    engine::ValueInput* PositionInput = nullptr;
    engine::ValueInput* RotationInput = nullptr;
    engine::ValueInput* ScaleInput = nullptr;
    engine::ValueInput* IsActiveInput = nullptr;
    engine::ValueOutput* SpawnedOutput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
