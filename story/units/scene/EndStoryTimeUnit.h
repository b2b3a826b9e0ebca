#pragma once
#include "story/units/base/BaseUnit.h"

/// Ends the story (the manager restores the house, saves progress and pays the rewards), then
/// goes on at "OnComplete" in the same flow.
class EndStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* AnimalsInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
