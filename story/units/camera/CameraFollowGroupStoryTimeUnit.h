#pragma once
#include "story/units/base/BaseUnit.h"

/// Makes the story group camera frame the listed objects (an empty list included).
class CameraFollowGroupStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* TargetGroupInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
