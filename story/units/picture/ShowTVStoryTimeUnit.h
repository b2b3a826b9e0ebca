#pragma once
#include "story/units/base/BaseUnit.h"

/// Shows ("Active" true) or hides the TV show, and goes on at once.
class ShowTVStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* ActiveInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
