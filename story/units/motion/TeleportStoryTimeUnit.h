#pragma once
#include "engine/core/Math.h"
#include "story/units/base/BaseUnit.h"

class Animal;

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

    /// Warps the creature's own path-finding agent; false when it has none that can (the house's
    /// warp, and the one used without a house).
    static bool WarpOwnAgent(Animal* animal, engine::Vec3 position);

private:
    /// Warps the creature's path-finding agent through the house's creature moves when it answers.
    static bool Warp(Animal* animal, engine::Vec3 position);
};
