#pragma once
#include "story/units/base/BaseUnit.h"

/// Switches an object's keyframed (non-skeletal) animation component on or off. The object
/// port keeps the key "Door open amount" that stored graphs use.
class PlayEngineAnimationStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* ObjectInput = nullptr;
    engine::ValueInput* AnimationActiveInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
