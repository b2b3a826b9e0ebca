/*
 * Turns each collider's own fields and its transform into world-space geometry, which the bounds,
 * the shape lists and the casts are built from. Box, sphere and capsule compute it anew on every
 * call, so moving the transform needs no notice to them; the mesh keeps its world triangles until
 * its data or pose changes. The setters refuse bad input with a logged error and keep the old
 * value. Enabling and disabling a collider enters it in the PhysicsWorld and takes it out again.
 */
#include "engine/physics/Collider.h"

#include "engine/render/Mesh.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/Log.h"

namespace engine {
namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Takes absolute values, so a mirrored scale still gives a positive factor: (1, 2, -3) gives 3.
float MaxComponent(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

float AxisOf(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

Vec3 UnitAxis(int axis) { return axis == 0 ? Vec3::right() : (axis == 1 ? Vec3::up() : Vec3::forward()); }

// Returns void so that a setter can log and leave in a single return statement.
void RejectValue(const Component& c, const char* what) {
    platform::Log::Error(std::string(what) + " of the collider on '" + c.name() +
                         "' must be a finite number; the old value stays.");
}

}  // namespace

// ---- Collider ----

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object and climbs the parents, so the nearest enabled body wins
    // and disabled ones are passed over. Nothing is cached: the walk runs on each call.
    for (const Transform* t = transform(); t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

Bounds Collider::WorldBounds() const {
    std::vector<geometry::ConvexShape> shapes;
    AppendWorldShapes(shapes);
    // A collider without shapes, such as a mesh with no triangles, gets an empty box at its
    // position.
    if (shapes.empty()) return Bounds(transform()->position(), Vec3::zero());
    // Growing from the first shape's box keeps places that no shape covers out of the result.
    Bounds b = shapes[0].bounds();
    for (size_t i = 1; i < shapes.size(); ++i) b.Encapsulate(shapes[i].bounds());
    return b;
}

// Hands the world a bare pointer to this collider; OnDisable is the matching call that withdraws
// it.
void Collider::OnEnable() { Engine::Current().Module<PhysicsWorld>().Register(this); }

void Collider::OnDisable() { Engine::Current().Module<PhysicsWorld>().Unregister(this); }

// ---- BoxCollider ----

void BoxCollider::SetCenter(Vec3 center) {
    // Runs before the check, here and in the other setters, so a refused value is marked as a
    // change too.
    Transform::MarkChanged();
    if (!Finite(center)) return RejectValue(*this, "The centre");
    center_ = center;
}

void BoxCollider::SetSize(Vec3 size) {
    Transform::MarkChanged();
    if (!Finite(size)) return RejectValue(*this, "The size");
    size_ = size;
}

// Rotation goes into the axes and scale into the half sizes, so the axes keep unit length. The
// absolute value copes with mirroring: size (2, 4, 2) under scale (1, -3, 1) gives the half sizes
// (1, 6, 1).
geometry::Obb BoxCollider::worldBox() const {
    geometry::Obb box;
    Quat rotation = transform()->rotation();
    box.center = transform()->TransformPoint(center_);
    box.axes = {rotation * Vec3::right(), rotation * Vec3::up(), rotation * Vec3::forward()};
    box.half = Abs(Vec3::Scale(size_, transform()->lossyScale())) * 0.5f;
    return box;
}

Bounds BoxCollider::WorldBounds() const {
    geometry::Obb box = worldBox();
    Bounds b;
    b.center = box.center;
    // Adds up how far each box axis reaches along the world axes. With half sizes of 1 and a turn
    // of 45 degrees about y, two axes add about 0.707 each to x, giving an extent of about 1.41.
    // The sum relies on a new Bounds having zero extents.
    for (int i = 0; i < 3; ++i) {
        Vec3 axis = box.axes[static_cast<size_t>(i)] * (i == 0 ? box.half.x : i == 1 ? box.half.y : box.half.z);
        b.extents += Abs(axis);
    }
    return b;
}

void BoxCollider::AppendWorldShapes(std::vector<geometry::ConvexShape>& out) const {
    out.push_back(geometry::ConvexShape::Box(worldBox()));
}

geometry::CastResult BoxCollider::Cast(Vec3 origin, Vec3 direction, float radius, float maxDistance,
                                       geometry::CastHit& hit) const {
    return geometry::CastBox(worldBox(), radius, origin, direction, maxDistance, hit);
}

// ---- SphereCollider ----

void SphereCollider::SetCenter(Vec3 center) {
    Transform::MarkChanged();
    if (!Finite(center)) return RejectValue(*this, "The centre");
    center_ = center;
}

void SphereCollider::SetRadius(float radius) {
    Transform::MarkChanged();
    if (!std::isfinite(radius)) return RejectValue(*this, "The radius");
    // The sign is dropped, so -2 is stored as 2 and the code further on needn't expect a negative
    // radius.
    radius_ = std::fabs(radius);
}

Bounds SphereCollider::WorldBounds() const {
    // A sphere stays round under uneven scale by taking the largest factor. Radius 0.5 under scale
    // (1, 2, 1) becomes 1; Bounds takes the full size, hence the doubling to 2 per side.
    float r = radius_ * MaxComponent(transform()->lossyScale());
    return Bounds(transform()->TransformPoint(center_), Vec3(r, r, r) * 2.0f);
}

void SphereCollider::AppendWorldShapes(std::vector<geometry::ConvexShape>& out) const {
    out.push_back(geometry::ConvexShape::Sphere(transform()->TransformPoint(center_),
                                                radius_ * MaxComponent(transform()->lossyScale())));
}

geometry::CastResult SphereCollider::Cast(Vec3 origin, Vec3 direction, float radius, float maxDistance,
                                          geometry::CastHit& hit) const {
    // A sphere is cast as a capsule whose two ends coincide, using the same scaled radius as the
    // other methods.
    Vec3 c = transform()->TransformPoint(center_);
    float r = radius_ * MaxComponent(transform()->lossyScale());
    return geometry::CastCapsule(c, c, r, radius, origin, direction, maxDistance, hit);
}

// ---- CapsuleCollider ----

void CapsuleCollider::SetCenter(Vec3 center) {
    Transform::MarkChanged();
    if (!Finite(center)) return RejectValue(*this, "The centre");
    center_ = center;
}

void CapsuleCollider::SetRadius(float radius) {
    Transform::MarkChanged();
    if (!std::isfinite(radius)) return RejectValue(*this, "The radius");
    radius_ = std::fabs(radius);
}

void CapsuleCollider::SetHeight(float height) {
    Transform::MarkChanged();
    if (!std::isfinite(height)) return RejectValue(*this, "The height");
    height_ = std::fabs(height);
}

void CapsuleCollider::SetDirection(int axis) {
    Transform::MarkChanged();
    // Other values must not get through: AxisOf and UnitAxis would treat them as z, and
    // WorldCapsule derives the two cross axes from this number.
    if (axis < 0 || axis > 2) {
        platform::Log::Error("CapsuleCollider on '" + name() + "': direction must be 0 (x), 1 (y) or 2 (z), not " +
                             std::to_string(axis) + "; it stays " + std::to_string(direction_) + ".");
        return;
    }
    direction_ = axis;
}

// Gives the ends of the inner segment and the radius around it. The height includes the round
// caps, so the radius comes off each half. Along y with radius 0.5, height 2 and scale (1, 2, 3),
// along is 2 and across 3, so the radius is 1.5 and the half segment 2 - 1.5 = 0.5.
void CapsuleCollider::WorldCapsule(Vec3& a, Vec3& b, float& radius) const {
    Vec3 scale = Abs(transform()->lossyScale());
    float along = AxisOf(scale, direction_);
    float across = std::max(AxisOf(scale, (direction_ + 1) % 3), AxisOf(scale, (direction_ + 2) % 3));
    radius = radius_ * across;
    // When the caps alone use up the height, the segment shrinks to a point and the capsule
    // becomes a sphere instead of turning inside out.
    float halfSegment = std::max(0.0f, height_ * along * 0.5f - radius);
    Vec3 c = transform()->TransformPoint(center_);
    Vec3 axis = transform()->rotation() * UnitAxis(direction_);
    a = c - axis * halfSegment;
    b = c + axis * halfSegment;
}

void CapsuleCollider::AppendWorldShapes(std::vector<geometry::ConvexShape>& out) const {
    Vec3 a, b;
    float r;
    WorldCapsule(a, b, r);
    out.push_back(geometry::ConvexShape::Capsule(a, b, r));
}

geometry::CastResult CapsuleCollider::Cast(Vec3 origin, Vec3 direction, float radius, float maxDistance,
                                           geometry::CastHit& hit) const {
    Vec3 a, b;
    float r;
    WorldCapsule(a, b, r);
    return geometry::CastCapsule(a, b, r, radius, origin, direction, maxDistance, hit);
}

// ---- MeshCollider ----

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    // SetMesh takes its lists by value, so the collider works on its own copy of the geometry. A
    // null mesh empties the shape.
    mesh_ = std::move(mesh);
    if (mesh_)
        SetMesh(mesh_->vertices(), mesh_->triangles());
    else
        SetMesh({}, {});
}

// The checks come before the first assignment, so a refused mesh leaves the old vertices and
// triangles together and unchanged. Empty lists pass.
void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    Transform::MarkChanged();
    if (triangles.size() % 3 != 0) {
        platform::Log::Error("MeshCollider on '" + name() + "': the triangle list has " +
                             std::to_string(triangles.size()) +
                             " indexes, not a multiple of 3; the mesh is not changed.");
        return;
    }
    for (int index : triangles) {
        // WorldTriangles uses these indexes without a check of its own, so a bad one has to be
        // stopped here.
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            platform::Log::Error("MeshCollider on '" + name() + "': triangle index " + std::to_string(index) +
                                 " is outside the " + std::to_string(vertices.size()) +
                                 " vertices; the mesh is not changed.");
            return;
        }
    }
    for (Vec3 v : vertices) {
        if (!Finite(v)) {
            platform::Log::Error("MeshCollider on '" + name() + "': a vertex is not finite; the mesh is not changed.");
            return;
        }
    }
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    // Tells WorldTriangles that its cached result is out of date even if the transform hasn't
    // moved.
    ++version_;
}

// The returned reference points at the cache, which the next call after a change refills, so
// callers shouldn't hold on to it.
const std::vector<MeshCollider::WorldTriangle>& MeshCollider::WorldTriangles() const {
    const Transform* t = transform();
    Vec3 position = t->position(), scale = t->lossyScale();
    Quat rotation = t->rotation();
    // The cache holds only while version, position, scale and rotation all match those of the last
    // build.
    if (worldVersion_ == version_ && position == worldPosition_ && scale == worldScale_ && rotation == worldRotation_)
        return world_;
    world_.clear();
    // Transforms each vertex once, however many triangles share it.
    std::vector<Vec3> transformed(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) transformed[i] = t->TransformPoint(vertices_[i]);
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3)
        world_.push_back({transformed[static_cast<size_t>(triangles_[i])],
                          transformed[static_cast<size_t>(triangles_[i + 1])],
                          transformed[static_cast<size_t>(triangles_[i + 2])]});
    worldVersion_ = version_;
    worldPosition_ = position;
    worldScale_ = scale;
    worldRotation_ = rotation;
    return world_;
}

void MeshCollider::AppendWorldShapes(std::vector<geometry::ConvexShape>& out) const {
    for (const WorldTriangle& tri : WorldTriangles()) out.push_back(geometry::ConvexShape::Triangle(tri.a, tri.b, tri.c));
}

geometry::CastResult MeshCollider::Cast(Vec3 origin, Vec3 direction, float radius, float maxDistance,
                                        geometry::CastHit& hit) const {
    geometry::CastResult result = geometry::CastResult::Miss;
    // Shrinks to the nearest hit so far, so later triangles are tested only up to it. After a hit
    // at 5, one at 3 replaces it and the limit becomes 3.
    float limit = maxDistance;
    for (const WorldTriangle& tri : WorldTriangles()) {
        geometry::CastHit candidate;
        geometry::CastResult r = geometry::CastTriangle(tri.a, tri.b, tri.c, radius, origin, direction, limit, candidate);
        // Starting inside one triangle's reach settles the whole cast, even after a hit on an
        // earlier one. The candidate isn't copied, so hit is meaningful only when the result is
        // Hit.
        if (r == geometry::CastResult::StartsInside) return r;
        if (r == geometry::CastResult::Hit && (result == geometry::CastResult::Miss || candidate.distance < hit.distance)) {
            hit = candidate;
            limit = candidate.distance;
            result = r;
        }
    }
    return result;
}

}  // namespace engine
