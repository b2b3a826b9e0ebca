#pragma once
#include <memory>

#include "creatures/animation/AnimationTrack.h"
#include "creatures/animation/ISpineAnimationsController.h"
#include "story/units/base/BaseDoUntilUnit.h"

/// Loops an animation from "Start" on; "Stop" lets the graph go on and leaves the loop running
/// until something else plays on that track. A "Stop" before "Start" makes "Start" go on at once.
class PlayAnimationUntilStoryTimeAction : public BaseDoUntilUnit {
public:
    engine::ValueInput* SkeletonObjectInput = nullptr;
    engine::ValueInput* AnimationInput = nullptr;
    engine::ValueInput* TrackInput = nullptr;
    AnimationTrack track = AnimationTrack::TrackBody;
    /// The controller "Start" played through, or none.
    std::shared_ptr<ISpineAnimationsController> controller;
    bool stopEntered = false;

    void Definition() override;
    const engine::ControlOutput* StartInputEnter(engine::Flow& flow) override;
    const engine::ControlOutput* StopInputEnter(engine::Flow& flow) override;

private:
    /// "Start" found nothing to play on; "Stop" then goes on rather than wait for it.
    bool nothingToPlay_ = false;
};
