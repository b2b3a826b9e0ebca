#pragma once
#include "story/units/base/BaseUnit.h"

/// Takes an unlockable scene item away again.
class DespawnUnlockableItemStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* ItemInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
