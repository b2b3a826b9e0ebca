#pragma once
#include "story/units/base/BaseUnit.h"

/// Unlocks every item action on the object and its active descendants.
class UnlockObjectOfInterest : public BaseUnit {
public:
    engine::ValueInput* ObjectInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
