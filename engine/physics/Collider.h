#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/CollisionGeometry.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
class Mesh;

/// Base of the 3D colliders. A collider takes part in queries and contacts while it is enabled and
/// its object is active; it uses its object's layer and tag. Sizes are in the object's local units
/// and follow the transform (position, rotation and scale).
class Collider : public Behaviour {
public:
    /// A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and never blocks bodies.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    /// The body this collider moves with: the nearest enabled Rigidbody on its object or a parent; nullptr if none.
    Rigidbody* attachedRigidbody() const;
    /// World-aligned box around the collider.
    Bounds bounds() const { return WorldBounds(); }

    /// The collider's solids in world space (one for primitives, one per triangle for meshes).
    virtual void AppendWorldShapes(std::vector<geometry::ConvexShape>& out) const = 0;
    /// World-aligned box around the collider; primitives compute it directly, since every query
    /// asks for it first.
    virtual Bounds WorldBounds() const;
    /// Casts a ray (radius 0) or a sphere against this collider; `direction` is a unit vector.
    virtual geometry::CastResult Cast(Vec3 origin, Vec3 direction, float radius, float maxDistance,
                                      geometry::CastHit& hit) const = 0;

    /// Joins the 3D world; leaves it again when disabled, deactivated or destroyed.
    void OnEnable() override;
    void OnDisable() override;

private:
    bool isTrigger_ = false;
};

/// Box collider: `center` and `size` in local units (default size 1 x 1 x 1).
class BoxCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    Vec3 size() const { return size_; }
    /// Negative sizes count as their magnitude; a size of zero on two axes makes the box unhittable by rays.
    void SetSize(Vec3 size);
    /// The box in world space.
    geometry::Obb worldBox() const;

    /// The collider interface, for this shape.
    Bounds WorldBounds() const override;
    void AppendWorldShapes(std::vector<geometry::ConvexShape>& out) const override;
    geometry::CastResult Cast(Vec3 origin, Vec3 direction, float radius, float maxDistance,
                              geometry::CastHit& hit) const override;

private:
    Vec3 center_;
    Vec3 size_ = Vec3::one();
};

/// Sphere collider: `center` and `radius` (default 0.5); the radius grows with the largest scale axis.
class SphereCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

    Bounds WorldBounds() const override;
    void AppendWorldShapes(std::vector<geometry::ConvexShape>& out) const override;
    geometry::CastResult Cast(Vec3 origin, Vec3 direction, float radius, float maxDistance,
                              geometry::CastHit& hit) const override;

private:
    Vec3 center_;
    float radius_ = 0.5f;
};

/// Capsule collider: a cylinder with half-sphere ends along local axis `direction` (0 x, 1 y, 2 z);
/// `height` counts the ends (default radius 0.5, height 2, along y).
class CapsuleCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    void AppendWorldShapes(std::vector<geometry::ConvexShape>& out) const override;
    geometry::CastResult Cast(Vec3 origin, Vec3 direction, float radius, float maxDistance,
                              geometry::CastHit& hit) const override;

private:
    /// End points of the core segment and the radius, in world space.
    void WorldCapsule(Vec3& a, Vec3& b, float& radius) const;
    Vec3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

/// Mesh collider: triangles over local vertices, hit from both sides. Empty until SetMesh.
class MeshCollider : public Collider {
public:
    /// Replaces the mesh; `triangles` holds three vertex indexes per triangle. A bad mesh is logged and ignored.
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    /// Takes the shape of `mesh` (its vertices and triangles as they are now); nullptr empties the collider.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

    void AppendWorldShapes(std::vector<geometry::ConvexShape>& out) const override;
    geometry::CastResult Cast(Vec3 origin, Vec3 direction, float radius, float maxDistance,
                              geometry::CastHit& hit) const override;

private:
    std::shared_ptr<Mesh> mesh_;
    struct WorldTriangle {
        Vec3 a, b, c;
    };
    /// World triangles, rebuilt when the mesh or the transform changed.
    const std::vector<WorldTriangle>& WorldTriangles() const;

    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    int version_ = 0;
    mutable std::vector<WorldTriangle> world_;
    mutable int worldVersion_ = -1;
    mutable Vec3 worldPosition_, worldScale_;
    mutable Quat worldRotation_;
};

}  // namespace engine
