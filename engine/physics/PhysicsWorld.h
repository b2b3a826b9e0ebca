#pragma once
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/CollisionGeometry.h"
#include "engine/core/EngineModule.h"
#include "engine/core/IgnoredPairs.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/PhysicsTouch.h"
#include "engine/physics/DynamicTree.h"
#include "engine/physics/Physics.h"

namespace engine {

class Behaviour;

/// The 3D world of the current engine: the enabled colliders and bodies, the fixed-step
/// integrator and the contact and trigger reports. Reached through Physics; colliders and
/// bodies register themselves while enabled and active.
///
/// Each fixed step: kinematic bodies take their MovePosition targets; dynamic bodies gain
/// gravity and forces, meet the solids around them (no rotation, no bounce, friction 0.6) and
/// move; then every pair's contact state is compared with the last step's and reported.
/// Contacts (OnCollision*) need a dynamic body on one side and two solid colliders; triggers
/// (OnTrigger*) need a body of any kind on one side. Reports run after the whole step, pair by
/// pair in creation order of the colliders, the older collider's object first; each reaches
/// every behaviour (enabled or not) on the collider's object and, when different, on its body's
/// object. A pair that ends because a collider was destroyed is not reported.
class PhysicsWorld : public EngineModule {
public:
    /// Called by colliders and bodies as they are enabled and disabled.
    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);
    /// Registered colliders in creation order.
    const std::vector<Collider*>& colliders() const { return colliders_; }

    /// Moves the bodies and reports contacts (see the class comment).
    void OnFixedStep(float fixedDeltaTime) override;

    /// Every hit of a ray (`radius` 0) or swept sphere, nearest first; `operation` names the caller in errors.
    std::vector<RaycastHit> CastAll(Vec3 origin, Vec3 direction, float radius, float maxDistance, int layerMask,
                                    QueryTriggerInteraction triggers, const char* operation) const;
    /// The first hit CastAll would list, found without visiting the farther colliders; false if none.
    bool CastNearest(Vec3 origin, Vec3 direction, float radius, float maxDistance, int layerMask,
                     QueryTriggerInteraction triggers, const char* operation, RaycastHit& hit) const;
    /// Colliders overlapping a world-aligned box, in creation order.
    std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, int layerMask,
                                      QueryTriggerInteraction triggers) const;

    /// Pairs switched off by Physics::IgnoreCollision, kept by creation ids.
    void IgnoreCollision(Collider* a, Collider* b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;
    /// Layers and ignored pairs allow the two colliders to touch.
    bool MayTouch(const Collider* a, const Collider* b) const;

    Vec3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    LayerCollisionMatrix layerCollisions;

private:
    struct Entry;
    struct Body;
    struct SolverContact;
    using Touch = PhysicsTouch<Collider, Rigidbody, Vec3, geometry::Contact>;  // the deepest contact
    using PairKey = std::pair<int, int>;
    using Phase = TouchPhase;

    /// Whether a query with this trigger mode sees triggers.
    bool HitsTriggers(QueryTriggerInteraction triggers) const;
    /// One integration substep of `h` seconds: contacts, velocities, positions.
    void Substep(std::vector<Entry>& entries, std::vector<Body>& bodies, float h);
    /// Every touching or overlapping pair after the step, by creation ids.
    std::map<PairKey, Touch> FindTouches(const std::vector<Entry>& entries, const std::vector<Body>& bodies) const;
    /// Calls the hooks of both sides of a pair, the older collider first.
    void Report(const Touch& touch, Phase phase);

    /// Checks a cast's arguments (logging what is wrong) and makes the direction a unit vector.
    bool ValidCast(Vec3 origin, Vec3& direction, float radius, float maxDistance, const char* operation) const;
    /// Whether the collider in `proxy` passes a cast's filters and is hit, filling `hit`.
    bool CastProxy(int proxy, Vec3 origin, Vec3 direction, float radius, float maxDistance, int layerMask,
                   bool withTriggers, RaycastHit& hit) const;
    /// Brings the tree up to date with the colliders' world bounds, after anything moved.
    void RefreshTree() const;
    /// Allowance for rounding between the tree's boxes and the exact tests that follow, for
    /// distances or radii up to `size`.
    float TreeSlack(float size) const;
    /// How much a cast grows the tree's boxes: nothing for rays, whose test matches the exact
    /// one on a box that holds the collider's bounds; the radius and some slack for spheres.
    float TreeGrowth(float radius) const;

    std::vector<Collider*> colliders_;
    // The broad phase of the queries; each leaf keeps its collider's bounds as of the last refresh.
    mutable DynamicTree tree_;
    mutable std::vector<int> proxies_;  // beside colliders_; -1 until the next refresh adds it
    mutable unsigned long long treeVersion_ = ~0ull;
    mutable float treeExtent_ = 0;
    mutable std::vector<int> candidates_;
    std::vector<Rigidbody*> bodies_;
    IgnoredPairs ignoredPairs_;
    std::map<PairKey, Touch> touching_;
};

}  // namespace engine
