#pragma once
#include <span>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

/// One hit of a 2D ray or circle cast (false when nothing was hit); pointers are valid for the current frame.
struct RaycastHit2D {
    /// The touched point on the collider (the origin for a cast that starts inside).
    Vec2 point;
    /// Surface normal at `point`, facing the caster; zero for point tests.
    Vec2 normal;
    /// Where the cast shape's centre is when it touches (the origin plus direction x distance).
    Vec2 centroid;
    /// Travel in world units, and as a fraction of the cast length (0 for an unlimited cast).
    float distance = 0;
    float fraction = 0;
    Collider2D* collider = nullptr;

    /// The collider's body, or nullptr.
    Rigidbody2D* rigidbody() const;
    /// The body's transform when the collider has a body, else the collider's own.
    Transform* transform() const;
    explicit operator bool() const { return collider != nullptr; }
};

/// One point of a 2D contact, seen from the object that receives the Collision2D.
struct ContactPoint2D {
    Vec2 point;
    /// Points away from the other collider, towards this one.
    Vec2 normal;
    /// Impulse of the physics step that made the contact, along the normal and along the surface.
    float normalImpulse = 0;
    float tangentImpulse = 0;
    float separation = 0;
};

/// What OnCollisionEnter2D/Stay2D/Exit2D receive.
struct Collision2D {
    /// The other collider and its body (nullptr for a static collider).
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    /// The receiver's own collider and body.
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    /// The other body's velocity minus the receiver's, as this step's contact began (at Exit: now).
    Vec2 relativeVelocity;
    /// Contact points, the deepest manifold first; empty for Exit.
    std::vector<ContactPoint2D> contacts;

    /// The other collider's object.
    GameObject* gameObject() const;
    /// The other body's transform when it has a body, else the other collider's.
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

/// The 2D physics queries and settings of the current engine (one Box2D world).
///
/// Order of results: point and box overlaps list colliders in creation order; casts list hits by
/// distance, equal distances in creation order. A zero direction or a zero distance makes a cast
/// a point (or circle) test at the origin. Casts that start inside a collider report it at
/// distance 0. Infinity means no distance limit. Triggers take part while queriesHitTriggers is on.
class Physics2D {
public:
    static constexpr int DefaultRaycastLayers = Layers::DefaultRaycastLayers;
    static constexpr int AllLayers = Layers::AllLayers;

    /// The first collider (by creation) containing the point, or nullptr.
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = DefaultRaycastLayers);
    /// Every collider containing the point, in creation order.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = DefaultRaycastLayers);
    /// Colliders overlapping or touching the axis-aligned box of `size` centred at `point`.
    static Collider2D* OverlapBox(Vec2 point, Vec2 size, int layerMask = DefaultRaycastLayers);
    /// Every collider overlapping the box, in creation order.
    static std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, int layerMask = DefaultRaycastLayers);

    /// The nearest hit along the ray (a test false when nothing is hit).
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Mathf::Infinity,
                                int layerMask = DefaultRaycastLayers);
    /// Every hit along the ray, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = Mathf::Infinity,
                                                int layerMask = DefaultRaycastLayers);
    /// The nearest `results.size()` hits; returns how many were written.
    static int RaycastNonAlloc(Vec2 origin, Vec2 direction, std::span<RaycastHit2D> results,
                               float distance = Mathf::Infinity, int layerMask = DefaultRaycastLayers);
    /// A circle of `radius` swept along `direction`.
    static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = Mathf::Infinity,
                                   int layerMask = DefaultRaycastLayers);
    /// Every collider the circle meets, nearest first, each with its centroid.
    static std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                   float distance = Mathf::Infinity,
                                                   int layerMask = DefaultRaycastLayers);

    /// The point of `collider` nearest to `position` (`position` itself when inside).
    static Vec2 ClosestPoint(Vec2 position, const Collider2D* collider);
    /// Whether two colliders touch or overlap now.
    static bool IsTouching(const Collider2D* a, const Collider2D* b);

    /// Stops (or restores) contacts and trigger reports between two colliders.
    static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);
    /// Stops (or restores) contacts and trigger reports between two layers.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    /// World units per second squared; default (0, -9.81).
    static Vec2 gravity();
    static void SetGravity(Vec2 gravity);
    /// Whether queries see trigger colliders (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

}  // namespace engine
