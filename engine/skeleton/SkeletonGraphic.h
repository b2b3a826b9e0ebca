#pragma once
#include "engine/skeleton/SkeletonComponent.h"

namespace engine {

/// A skeleton drawn in the UI, with the same state API as SkeletonAnimation. One skeleton unit
/// is 100 units of its object's local space (canvas pixels at scale 1), as sprites are in the world.
class SkeletonGraphic : public SkeletonComponent {
public:
    using SkeletonComponent::SkeletonComponent;

    /// Canvas units per skeleton unit.
    static constexpr float kCanvasUnitsPerSkeletonUnit = 100;
    float unitsPerSkeletonUnit() const override { return kCanvasUnitsPerSkeletonUnit; }
};

}  // namespace engine
