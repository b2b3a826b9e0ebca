#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Physics2DWorld;
class Rigidbody2D;

/// A circle or convex piece of a 2D collider, in the collider's local units (offset applied, scale not).
struct ColliderShape2D {
    bool circle = false;
    Vec2 center;
    float radius = 0;
    /// Corners of a convex piece, counterclockwise.
    std::vector<Vec2> points;
};

/// Base of the 2D colliders. A collider takes part in queries, contacts and trigger reports while
/// it is enabled and its object is active (and its body, if any, is simulated); it uses its
/// object's layer and tag. Shapes lie in the object's x-y plane and follow its position,
/// z rotation and scale. Without a Rigidbody2D on its object or a parent, a collider is static.
class Collider2D : public Behaviour {
public:
    /// A trigger reports overlaps (OnTriggerEnter2D/Stay2D/Exit2D) and never blocks bodies.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Shift of the shape in local units.
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    /// Surface friction, 0 or more (default 0.4).
    float friction() const { return friction_; }
    void SetFriction(float friction);
    /// Bounce, 0 (none) to 1 (full), default 0.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    /// The body this collider moves with: the nearest enabled Rigidbody2D on its object or a parent; nullptr if none.
    Rigidbody2D* attachedRigidbody() const;
    /// World-aligned box around the shape, at the object's depth with no depth of its own.
    Bounds bounds() const;
    /// Whether the world point lies inside the shape (false while the collider is off).
    bool OverlapPoint(Vec2 point) const;
    /// The point of the shape nearest to `point`; `point` itself when it lies inside.
    Vec2 ClosestPoint(Vec2 point) const;
    /// Whether this collider touches or overlaps `other` now.
    bool IsTouching(const Collider2D* other) const;

    /// The shape as circles and convex pieces in local units.
    virtual void LocalShapes(std::vector<ColliderShape2D>& out) const = 0;
    /// The shape's outline in local units (empty for circles).
    virtual std::vector<Vec2> LocalOutline() const = 0;
    /// Whether a local point (scale undone) lies inside the shape.
    virtual bool ContainsLocal(Vec2 local) const = 0;
    /// Whether the shape is a circle (CircleCollider2D).
    virtual bool isCircle() const { return false; }

    /// Joins the 2D world; leaves it again when disabled, deactivated or destroyed.
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Tells the world to rebuild the shape before the next step or query.
    void ShapeChanged();
    /// World position of a local point.
    Vec2 ToWorld(Vec2 local) const;
    /// Circle centre and radius in world units (radius grows with the larger scale axis).
    void WorldCircle(Vec2 localCenter, float localRadius, Vec2& center, float& radius) const;

private:
    friend class Physics2DWorld;
    bool isTrigger_ = false;
    Vec2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    int shapeVersion_ = 0;

    // Kept by Physics2DWorld while registered.
    struct Built {
        Vec2 position;
        float angle = 0;
        Vec2 scale;
        bool trigger = false;
        float friction = 0, bounciness = 0;
        int version = -1;
        bool operator==(const Built&) const = default;
    };
    Physics2DWorld* world_ = nullptr;  // while registered
    bool syncPending_ = false;         // listed for the world's next sync
    b2Body* body_ = nullptr;
    bool ownsBody_ = false;
    Rigidbody2D* attachedTo_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    Built built_;
    int builtLayer_ = -1;
    bool warnedShape_ = false;
};

/// Box collider: `size` (default 1 x 1) around `offset`.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    /// Negative sizes count as their magnitude; a box thinner than 0.005 units has no contacts.
    void SetSize(Vec2 size);

    void LocalShapes(std::vector<ColliderShape2D>& out) const override;
    std::vector<Vec2> LocalOutline() const override;
    bool ContainsLocal(Vec2 local) const override;

private:
    Vec2 size_ = Vec2::one();
};

/// Circle collider: `radius` (default 0.5) around `offset`.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void LocalShapes(std::vector<ColliderShape2D>& out) const override;
    std::vector<Vec2> LocalOutline() const override { return {}; }
    bool ContainsLocal(Vec2 local) const override;
    bool isCircle() const override { return true; }

private:
    float radius_ = 0.5f;
};

/// Polygon collider: one closed outline of local points (offset added), convex or not, either
/// winding. Contacts use a split into convex pieces; point tests use the outline itself.
/// Empty (no shape) until SetPoints.
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return points_; }
    /// Replaces the outline; fewer than 3 points or non-finite values are logged and ignored.
    void SetPoints(std::vector<Vec2> points);

    void LocalShapes(std::vector<ColliderShape2D>& out) const override;
    std::vector<Vec2> LocalOutline() const override;
    bool ContainsLocal(Vec2 local) const override;

private:
    std::vector<Vec2> points_;
    int pointsVersion_ = 0;
    mutable std::vector<std::vector<Vec2>> pieces_;  // convex split of points_ + offset
    mutable int piecesVersion_ = -1;
    mutable Vec2 piecesOffset_;
};

}  // namespace engine
