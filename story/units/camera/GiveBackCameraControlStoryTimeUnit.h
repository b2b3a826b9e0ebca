#pragma once
#include "story/units/base/BaseUnit.h"

/// Hands the camera back to the player: the standard camera, zoomed out, without offset.
class GiveBackCameraControlStoryTimeUnit : public BaseUnit {
public:
    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
