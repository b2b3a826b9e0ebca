#pragma once
#include "story/units/base/BaseProgressUnit.h"

/// Plays an animation once on a creature or any skeleton, reporting its progress, then goes on
/// at "OnComplete".
class PlaySingleAnimationStoryTimeUnit : public BaseProgressUnit {
public:
    engine::ValueInput* SkeletonObjectInput = nullptr;
    engine::ValueInput* AnimationInput = nullptr;
    engine::ValueInput* TrackInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
