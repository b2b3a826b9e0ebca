#pragma once
#include "story/units/base/BaseUnit.h"

/// Lets an object off the bone it rides on: it goes back under its former parent.
class StopFollowingBoneStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* FollowerObjectInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
