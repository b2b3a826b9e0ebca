#pragma once
#include "story/units/base/BaseUnit.h"

/// Swaps the skin an adult or any world skeleton wears.
class SwapSkinStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* SkeletonObjectInput = nullptr;
    engine::ValueInput* SkinNameInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
