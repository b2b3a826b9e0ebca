/*
 * Describes box, circle and polygon colliders in their object's local space and answers point,
 * bounds and closest-point queries in world space. Setters that accept a value store it and then
 * call ShapeChanged, which marks the collider for sync with its physics world. The queries read
 * the current transform on each call, so they do not wait for that sync. The base class does the
 * shared work through LocalShapes, LocalOutline and ContainsLocal, with a separate path for
 * circles.
 */
#include "engine/physics2d/Collider2D.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Polygon2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "platform/Log.h"

namespace engine {
namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void Reject(const Collider2D& c, const std::string& what) {
    platform::Log::Error(what + " of the 2D collider on '" + c.name() + "' is not valid; the old value stays.");
}

}  // namespace

// ---- Collider2D ----

void Collider2D::ShapeChanged() {
    // The version rises even while there is no world to notify, so a change made then is still
    // recorded.
    ++shapeVersion_;
    if (world_) world_->MarkForSync(this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
    if (!Finite(offset)) return Reject(*this, "The offset");
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
    // NaN fails the comparison and infinity fails the second check; there is no upper limit.
    if (!(friction >= 0) || !std::isfinite(friction)) return Reject(*this, "The friction");
    friction_ = friction;
    ShapeChanged();
}

void Collider2D::SetBounciness(float bounciness) {
    // The two-sided range already rejects NaN and infinity, so no separate finite check is needed.
    if (!(bounciness >= 0 && bounciness <= 1)) return Reject(*this, "The bounciness");
    bounciness_ = bounciness;
    ShapeChanged();
}

// Walks from the collider's own object up through its parents and returns the first active,
// enabled body. A disabled body is passed over and the search goes on above it. Nothing is cached,
// so each call repeats the walk.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (const Transform* t = transform(); t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* body = dynamic_cast<Rigidbody2D*>(c.get()); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

Vec2 Collider2D::ToWorld(Vec2 local) const { return transform()->TransformPoint(Vec3(local.x, local.y, 0)).xy(); }

void Collider2D::WorldCircle(Vec2 localCenter, float localRadius, Vec2& center, float& radius) const {
    Vec3 scale = transform()->lossyScale();
    center = ToWorld(localCenter);
    // A circle stays a circle under uneven scale by taking the larger axis, with mirroring
    // ignored: radius 0.5 under scale (2, -3) becomes 1.5.
    radius = localRadius * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

Bounds Collider2D::bounds() const {
    Vec3 origin = transform()->position();
    Vec2 lo, hi;
    if (isCircle()) {
        std::vector<ColliderShape2D> shapes;
        LocalShapes(shapes);
        Vec2 c;
        float r;
        // The circle branches read the first shape unchecked, so LocalShapes must add at least one
        // whenever isCircle() is true.
        WorldCircle(shapes[0].center, shapes[0].radius, c, r);
        lo = c - Vec2{r, r};
        hi = c + Vec2{r, r};
    } else {
        std::vector<Vec2> outline = LocalOutline();
        // Without corners the result is a zero-size box at the object's position; this also guards
        // the read of the first corner below.
        if (outline.empty()) return Bounds(origin, Vec3::zero());
        lo = hi = ToWorld(outline[0]);
        for (Vec2 p : outline) {
            // Each corner is transformed before it is compared, so rotation widens the box: a unit
            // square turned by 45 degrees measures about 1.41 across.
            Vec2 w = ToWorld(p);
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
        }
    }
    return Bounds(Vec3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, origin.z), Vec3(hi.x - lo.x, hi.y - lo.y, 0));
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    if (!isActiveAndEnabled()) return false;
    // A collider whose body is not simulated contains no point, just like a disabled one.
    if (Rigidbody2D* body = attachedRigidbody(); body && !body->simulated()) return false;
    if (isCircle()) {
        std::vector<ColliderShape2D> shapes;
        LocalShapes(shapes);
        Vec2 c;
        float r;
        WorldCircle(shapes[0].center, shapes[0].radius, c, r);
        return (point - c).SqrMagnitude() <= r * r;
    }
    // Giving the point the object's own z puts it in the object's plane, so for an object turned
    // only about z the local z can be dropped.
    Vec3 local = transform()->InverseTransformPoint(Vec3(point.x, point.y, transform()->position().z));
    return ContainsLocal(local.xy());
}

Vec2 Collider2D::ClosestPoint(Vec2 point) const {
    if (OverlapPoint(point)) return point;
    if (isCircle()) {
        std::vector<ColliderShape2D> shapes;
        LocalShapes(shapes);
        Vec2 c;
        float r;
        WorldCircle(shapes[0].center, shapes[0].radius, c, r);
        Vec2 d = point - c;
        float len = d.Magnitude();
        // Scales the offset from the centre to the radius: with centre (0, 0), radius 2 and point
        // (6, 8), the length is 10 and the result (1.2, 1.6). A zero length has no direction, so
        // the centre is returned instead of dividing by it.
        return len > 0 ? c + d * (r / len) : c;
    }
    std::vector<Vec2> outline = LocalOutline();
    if (outline.empty()) return transform()->position().xy();
    // Distances are measured in world space because uneven scale can make a different edge the
    // nearest one in local space.
    for (Vec2& p : outline) p = ToWorld(p);
    return polygon2d::ClosestOnOutline(outline, point);
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    return Engine::Current().Module<Physics2DWorld>().IsTouching(this, other);
}

void Collider2D::OnEnable() { Engine::Current().Module<Physics2DWorld>().Register(this); }

void Collider2D::OnDisable() { Engine::Current().Module<Physics2DWorld>().Unregister(this); }

// ---- BoxCollider2D ----

void BoxCollider2D::SetSize(Vec2 size) {
    if (!Finite(size)) return Reject(*this, "The size");
    // ContainsLocal compares absolute distances with half the size, so a negative size would
    // contain nothing.
    size_ = {std::fabs(size.x), std::fabs(size.y)};
    ShapeChanged();
}

void BoxCollider2D::LocalShapes(std::vector<ColliderShape2D>& out) const {
    ColliderShape2D s;
    s.points = LocalOutline();
    out.push_back(std::move(s));
}

std::vector<Vec2> BoxCollider2D::LocalOutline() const {
    Vec2 h = size_ * 0.5f, o = offset();
    // Corners run counter-clockwise from the lower left. Size (2, 4) with offset (1, 0) gives (0,
    // -2), (2, -2), (2, 2), (0, 2).
    return {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
}

bool BoxCollider2D::ContainsLocal(Vec2 local) const {
    Vec2 d = local - offset();
    return std::fabs(d.x) <= size_.x * 0.5f && std::fabs(d.y) <= size_.y * 0.5f;
}

// ---- CircleCollider2D ----

void CircleCollider2D::SetRadius(float radius) {
    if (!std::isfinite(radius)) return Reject(*this, "The radius");
    radius_ = std::fabs(radius);
    ShapeChanged();
}

// Adds exactly one shape, with centre and radius still unscaled; WorldCircle applies the transform
// for the queries.
void CircleCollider2D::LocalShapes(std::vector<ColliderShape2D>& out) const {
    ColliderShape2D s;
    s.circle = true;
    s.center = offset();
    s.radius = radius_;
    out.push_back(std::move(s));
}

bool CircleCollider2D::ContainsLocal(Vec2 local) const { return (local - offset()).SqrMagnitude() <= radius_ * radius_; }

// ---- PolygonCollider2D ----

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    if (points.size() < 3) {
        platform::Log::Error("PolygonCollider2D on '" + name() + "': an outline needs at least 3 points, not " +
                             std::to_string(points.size()) + "; the outline is not changed.");
        return;
    }
    // All points are checked before the outline is replaced, so one bad point leaves the old
    // outline whole.
    for (Vec2 p : points)
        if (!Finite(p)) return Reject(*this, "A point");
    points_ = std::move(points);
    // Counted apart from the shape version, so a change of friction or trigger state does not
    // force the outline to be split again.
    ++pointsVersion_;
    ShapeChanged();
}

std::vector<Vec2> PolygonCollider2D::LocalOutline() const {
    std::vector<Vec2> outline = points_;
    for (Vec2& p : outline) p += offset();
    return outline;
}

void PolygonCollider2D::LocalShapes(std::vector<ColliderShape2D>& out) const {
    if (points_.empty()) return;
    // Splitting is repeated only after the points or the offset change. The offset belongs to the
    // key because the cached pieces are cut from corners that already include it.
    if (piecesVersion_ != pointsVersion_ || !(piecesOffset_ == offset())) {
        // Box2D takes convex pieces of at most 8 corners.
        if (!polygon2d::Decompose(LocalOutline(), 8, pieces_))
            platform::Log::Warning("PolygonCollider2D on '" + name() +
                                   "': the outline crosses itself or has no area; contacts use only the part that "
                                   "could be split, point tests the whole outline.");
        // Recorded even when the split fails, so the same outline is not split, and the warning
        // not logged, on every call.
        piecesVersion_ = pointsVersion_;
        piecesOffset_ = offset();
    }
    for (const auto& piece : pieces_) {
        ColliderShape2D s;
        s.points = piece;
        out.push_back(std::move(s));
    }
}

bool PolygonCollider2D::ContainsLocal(Vec2 local) const {
    if (points_.size() < 3) return false;
    // The stored points lack the offset, so it is taken off the tested point instead of being
    // added to a copy of every corner: with offset (1, 0), point (3, 2) is tested as (2, 2).
    return polygon2d::Contains(points_, local - offset());
}

}  // namespace engine
