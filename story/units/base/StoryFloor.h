#pragma once
#include "engine/core/Math.h"

/// The floor points the story units place creatures on.
class StoryFloor {
public:
    /// The hit point of a ray cast straight down from (x, 50, z) against the layer "Background"
    /// (triggers ignored). Where nothing is hit, the house's floor rule at that depth stands in.
    static engine::Vec3 PointBelow(engine::Vec3 target);
    /// The house floor height at depth z (the live house's rule, else the standard one).
    static float FloorY(float z);

    /// tan 20°: the standard tilt of the house floor (the house controller's static rule).
    static constexpr float kStandardSlope = 0.36397022f;
    static float StandardFloorY(float z) { return z * kStandardSlope; }
};
