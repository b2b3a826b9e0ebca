#pragma once
#include "engine/core/Math.h"

namespace engine {

class Camera;

/// A component that can hide the UI below it in the hierarchy from raycasts at some points
/// (a rectangular mask outside its rectangle). Consulted for every graphic under it.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    /// False when a raycast at `screenPoint` must not hit graphics on or below this object.
    virtual bool IsRaycastLocationValid(Vec2 screenPoint, const Camera* camera) const = 0;
};

}  // namespace engine
