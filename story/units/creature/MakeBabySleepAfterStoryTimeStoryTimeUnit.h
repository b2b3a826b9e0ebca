#pragma once
#include "story/units/base/BaseUnit.h"

/// Has the baby fall asleep in its bed place once the story has ended.
class MakeBabySleepAfterStoryTimeStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* BabyInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
