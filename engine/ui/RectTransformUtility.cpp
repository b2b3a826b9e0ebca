/*
 * Casts a screen point as a ray, meets it with the plane of a rectangle and converts the hit to
 * the rectangle's local space. The three methods build on one another: the containment test needs
 * the local point, which needs the world point. A false result leaves the output argument
 * unwritten.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Far enough in front of any overlay element.
constexpr float kOverlayRayStart = -100000.0f;
}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* camera, Vec3& worldPoint) {
    Ray ray = camera ? camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0})
                     : Ray({screenPoint.x, screenPoint.y, kOverlayRayStart}, Vec3::forward());
    const Transform* t = rect.transform();
    Vec3 normal = t->rotation() * Vec3::forward();
    float facing = Vec3::Dot(ray.direction, normal);
    // A ray almost parallel to the plane has no usable hit, and the division below would blow up.
    if (std::fabs(facing) < 1e-6f) return false;
    // Distance along the ray to the plane through the pivot. For an unrotated overlay element at z
    // 0 it is 100000, which lands on (x, y, 0).
    float distance = Vec3::Dot(t->position() - ray.origin, normal) / facing;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* camera, Vec2& localPoint) {
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = rect.transform()->InverseTransformPoint(world).xy();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                                        const Camera* camera) {
    Vec3 scale = rect.transform()->lossyScale();
    // Checked before the conversion, because a zero scale cannot be inverted to get a local point.
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    Rect r = rect.rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
