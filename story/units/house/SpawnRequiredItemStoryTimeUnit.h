#pragma once
#include "story/units/base/BaseUnit.h"

/// Brings in the unlockable scene item a story hands out (the one already in the scene when it
/// is there), switched per "Is Active", and hands it on at "Spawned Object".
class SpawnRequiredItemStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* ItemInput = nullptr;
    engine::ValueInput* IsActiveInput = nullptr;
    engine::ValueOutput* SpawnedObjectOutput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
