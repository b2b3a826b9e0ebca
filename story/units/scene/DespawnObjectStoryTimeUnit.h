#pragma once
#include "story/units/base/BaseUnit.h"

/// Removes an object the story made.
class DespawnObjectStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* ObjectInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
