#pragma once
#include "engine/skeleton/SkeletonComponent.h"

namespace engine {

/// A skeleton in the scene. Skeleton units are world units (a sprite's 100 px make one unit), so
/// the object's transform alone maps skeleton space to the world.
class SkeletonAnimation : public SkeletonComponent {
public:
    using SkeletonComponent::SkeletonComponent;
};

}  // namespace engine
