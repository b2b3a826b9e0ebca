#pragma once
#include "story/units/base/BaseUnit.h"

/// Shows or hides a creature's floor shadow.
class ActivateShadowStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* AnimalInput = nullptr;
    engine::ValueInput* ActivateShadowInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
