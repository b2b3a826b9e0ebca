#pragma once
#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

/// Conversions between screen points and UI rectangles. A null camera means an overlay canvas,
/// whose world space is screen pixels; with a camera the screen point is cast as that camera's ray.
class RectTransformUtility {
public:
    /// The point of the rectangle's plane under `screenPoint`, in the rectangle's local space
    /// (relative to its pivot). False when the plane is edge-on to the ray.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                                   Vec2& localPoint);
    /// Like ScreenPointToLocalPointInRectangle, as a world point on the rectangle's plane.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                                   Vec3& worldPoint);
    /// Whether the screen point lies inside the rectangle, edges included. A
    /// rectangle scaled to nothing on x or y contains no point.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                             const Camera* camera = nullptr);
};

}  // namespace engine
