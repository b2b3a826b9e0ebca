#pragma once
#include "engine/core/Object.h"
#include "story/units/base/BaseDoUntilUnit.h"

class Animal;

/// Keeps a creature's eyes on a moving object from "Start" until "Stop", which releases them
/// and lets the graph go on. A "Stop" before "Start" makes "Start" go on at once.
class FollowWithEyesUntilStoryTimeUnit : public BaseDoUntilUnit {
public:
    engine::ValueInput* AnimalInput = nullptr;
    engine::ValueInput* ObjectToFollowInput = nullptr;
    bool stopEntered = false;
    bool startEntered = false;
    /// The creature of the last "Start".
    engine::Ref<Animal> animal;

    void Definition() override;
    const engine::ControlOutput* StartInputEnter(engine::Flow& flow) override;
    const engine::ControlOutput* StopInputEnter(engine::Flow& flow) override;
};
