#pragma once
#include "story/units/base/BaseUnit.h"

/// Plays an animation "Loop Amount" times in a row (at least once) on a creature or any
/// skeleton, then goes on at "OnComplete".
class PlayLoopAnimationStoryTime : public BaseUnit {
public:
    engine::ValueInput* SkeletonObjectInput = nullptr;
    engine::ValueInput* AnimationInput = nullptr;
    engine::ValueInput* TrackInput = nullptr;
    engine::ValueInput* LoopAmountInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    engine::FlowContinuation InputContinuation() const override { return engine::FlowContinuation::Later; }
};
