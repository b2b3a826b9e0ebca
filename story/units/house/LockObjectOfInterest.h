#pragma once
#include "story/units/base/BaseUnit.h"

/// Locks every item action on the object and its active descendants.
class LockObjectOfInterest : public BaseUnit {
public:
    engine::ValueInput* ObjectInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
