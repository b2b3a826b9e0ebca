/*
 * Stores a polygon and serves it in local or world coordinates. While a collider is followed, its
 * outline is copied in on each read, before corners or version are returned, so a reader sees both
 * up to date. That is why const methods may change the stored corners.
 */
#include "engine/camera/ConfinerShape.h"

#include <algorithm>
#include <cmath>

#include "engine/physics2d/Collider2D.h"
#include "engine/core/Transform.h"
#include "platform/Log.h"

namespace engine {

bool ConfinerShape::SetPoints(std::vector<Vec2> points) {
    bool finite = std::all_of(points.begin(), points.end(),
                              [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
    if (points.size() < 3 || !finite) {
        platform::Log::Error("ConfinerShape(" + name() +
                             ") - a confiner needs 3 or more finite points; the old shape stays.");
        return false;
    }
    points_ = std::move(points);
    ++version_;
    return true;
}

void ConfinerShape::FollowCollider(PolygonCollider2D* collider) {
    collider_ = collider;
    SyncFromCollider();
}

void ConfinerShape::SyncFromCollider() const {
    PolygonCollider2D* collider = collider_.get();
    if (!collider) return;
    std::vector<Vec2> outline = collider->LocalOutline();
    // An unchanged outline keeps the version, which spares confiners a rebuild; one with fewer
    // than 3 corners leaves the last usable polygon in place.
    if (outline.size() < 3 || outline == points_) return;
    points_ = std::move(outline);
    ++version_;
}

std::vector<Vec2> ConfinerShape::WorldPoints() const {
    SyncFromCollider();
    std::vector<Vec2> world;
    world.reserve(points_.size());
    // Corners copied from a collider are local to the collider's object, so they need its
    // transform rather than this one's.
    const Transform* frame = collider_ ? collider_->transform() : transform();
    for (Vec2 p : points_) world.push_back(frame->TransformPoint(Vec3(p)).xy());
    return world;
}

Rect ConfinerShape::WorldBounds() const {
    std::vector<Vec2> world = WorldPoints();
    if (world.empty()) return {};
    Vec2 lo = world.front(), hi = world.front();
    for (Vec2 p : world) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
