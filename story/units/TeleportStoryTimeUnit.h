#pragma once
#include "story/units/BaseUnit.h"

/// Puts any creature on the floor below "Target" at once: a grown one through its path-finding
/// agent, standing on the floor; otherwise 0.18 above it.
class TeleportStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* AnimalInput = nullptr;
    engine::ValueInput* TargetInput = nullptr;
    /// How far above the floor a creature without a path-finding agent is put.
    static constexpr float kHeightAboveFloor = 0.18f;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
