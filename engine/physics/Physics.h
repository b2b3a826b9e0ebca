#pragma once
#include <span>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// Whether a query sees trigger colliders: as Physics::queriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// One hit of a 3D ray or sphere cast; the pointers are valid for the current frame.
struct RaycastHit {
    /// The touched point on the collider's surface.
    Vec3 point;
    /// Surface normal at `point`, facing the caster.
    Vec3 normal;
    /// How far the ray origin (or sphere centre) travelled, in world units.
    float distance = 0;
    Collider* collider = nullptr;

    /// The collider's body, or nullptr.
    Rigidbody* rigidbody() const;
    /// The body's transform when the collider has a body, else the collider's own.
    Transform* transform() const;
    /// The object of transform().
    GameObject* gameObject() const;
};

/// One point of a 3D contact, seen from the object that receives the Collision.
struct ContactPoint {
    Vec3 point;
    /// Points away from the other collider, towards this one.
    Vec3 normal;
    /// Gap between the surfaces; negative while they overlap.
    float separation = 0;
};

/// What OnCollisionEnter/Stay/Exit receive: the other collider, its body and the contact.
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The receiver's own collider of this contact.
    Collider* thisCollider = nullptr;
    /// The other collider's body, or nullptr.
    Rigidbody* rigidbody = nullptr;
    /// The other's velocity minus the receiver's, taken before the step's contacts acted.
    Vec3 relativeVelocity;
    /// Empty for OnCollisionExit.
    std::vector<ContactPoint> contacts;

    /// The other collider's object.
    GameObject* gameObject() const;
    /// The other body's transform when it has a body, else the other collider's.
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

/// The 3D physics queries and settings of the current engine.
///
/// Results are stable: casts list hits by distance, equal distances in collider creation order;
/// overlaps list colliders in creation order. Only enabled colliders on active objects take part.
/// A ray or sphere that starts inside a collider does not report it. Infinity means no distance limit.
class Physics {
public:
    static constexpr int DefaultRaycastLayers = Layers::DefaultRaycastLayers;
    static constexpr int AllLayers = Layers::AllLayers;

    /// The nearest hit along `direction` (any length above 0); false when nothing is hit.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every hit, nearest first (one per collider).
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The nearest `results.size()` hits, nearest first; returns how many were written.
    static int RaycastNonAlloc(Vec3 origin, Vec3 direction, std::span<RaycastHit> results,
                               float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The nearest collider met by a sphere of `radius` swept along `direction`.
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders overlapping or touching the world-aligned box, in creation order.
    static std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, int layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The first `results.size()` colliders of OverlapBox; returns how many were written.
    static int OverlapBoxNonAlloc(Vec3 center, Vec3 halfExtents, std::span<Collider*> results,
                                  int layerMask = AllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Stops (or restores) contacts and trigger reports between two colliders; kept while both exist.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);
    /// Stops (or restores) contacts and trigger reports between two layers.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    /// World units per second squared; default (0, -9.81, 0).
    static Vec3 gravity();
    static void SetGravity(Vec3 gravity);
    /// Whether queries with UseGlobal see triggers (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

}  // namespace engine
