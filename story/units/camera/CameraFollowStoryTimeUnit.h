#pragma once
#include "story/units/base/BaseUnit.h"

/// Makes the story follow camera follow "Target"; without a target the standard camera comes
/// back.
class CameraFollowStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* TargetInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
