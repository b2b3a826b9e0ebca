#pragma once
#include "story/units/base/BaseUnit.h"

/// Clears a track of a skeleton (world or UI): back to the setup pose with the empty animation
/// queued.
class ResetAnimationTrackStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* AnimationTrackInput = nullptr;
    engine::ValueInput* SkeletonObjectInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
