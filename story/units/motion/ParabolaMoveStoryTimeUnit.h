#pragma once
#include "story/units/base/BaseProgressUnit.h"

/// Moves the object to "Target Position" in a straight line raised by an arc of "Height" at
/// mid-time, over "Time" seconds.
class ParabolaMoveStoryTimeUnit : public BaseProgressUnit {
public:
    engine::ValueInput* ObjectInput = nullptr;
    engine::ValueInput* TimeInput = nullptr;
    engine::ValueInput* TargetPositionInput = nullptr;
    engine::ValueInput* HeightInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
