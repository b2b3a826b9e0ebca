#pragma once
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/IgnoredPairs.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/PhysicsTouch.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"

class b2Body;
class b2Contact;
class b2Fixture;
class b2World;

namespace engine {

class Collider2D;
class Joint2D;
class Rigidbody2D;

/// The 2D world of the current engine, on Box2D. Colliders, bodies and joints register while
/// enabled and active; their Box2D objects are (re)made from the engine objects before every
/// step and query, so code may move transforms and change shapes at any time. Only what changed
/// since the last sync is remade: colliders and bodies that joined, whose shape or settings
/// changed, or whose transform or a parent's moved (the world watches those transforms), and the
/// colliders of a body that joined, left or was stepped; a step also looks at every collider's layer.
///
/// Each fixed step: sync, Box2D step, transforms written back, then reports. Contacts
/// (OnCollisionEnter2D/Stay2D/Exit2D) come from Box2D's touching solid contacts, Stay2D on every
/// step after the one that entered while the pair keeps touching; triggers
/// (OnTriggerEnter2D/Stay2D/Exit2D) are found here by shape overlap, between a trigger and any
/// collider when one of them has a simulated dynamic or kinematic body. Reports never run inside
/// Box2D: they follow the step, pair by pair in creation order of the colliders, the older
/// collider's object first; each reaches every behaviour (enabled or not) on the collider's object
/// and, when different, on its body's object. A pair that ends because a collider was destroyed is
/// not reported.
class Physics2DWorld : public EngineModule, private TransformWatcher {
public:
    /// Makes the Box2D world with gravity (0, -9.81) and a ground body for joints without a connected body.
    Physics2DWorld();
    ~Physics2DWorld() override;

    /// Called by colliders, bodies and joints as they are enabled and disabled.
    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);
    void Register(Rigidbody2D* body);
    void Unregister(Rigidbody2D* body);
    void Register(Joint2D* joint);
    void Unregister(Joint2D* joint);

    /// Sync, Box2D step, write-back and reports (see the class comment).
    void OnFixedStep(float fixedDeltaTime) override;
    /// Brings Box2D up to date with the engine objects (the step does, first).
    void Sync();

    /// Every hit of a ray (`radius` 0) or circle cast, nearest first; `operation` names the caller in errors.
    std::vector<RaycastHit2D> CastAll(Vec2 origin, float radius, Vec2 direction, float distance, int layerMask,
                                      const char* operation);
    /// The queries behind Physics2D, with the same rules.
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask);
    std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, int layerMask);
    bool IsTouching(const Collider2D* a, const Collider2D* b);

    /// Switching pairs and layers refilters the Box2D contacts at once.
    void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore);
    bool IsIgnored(const Collider2D* a, const Collider2D* b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const { return layerCollisions_.Collides(a, b); }
    /// Layers and ignored pairs allow the two colliders to touch.
    bool MayTouch(const Collider2D* a, const Collider2D* b) const;

    /// Box2D's gravity; setting it wakes every body.
    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);
    /// Whether queries see triggers.
    bool queriesHitTriggers = true;

    /// The Box2D world, for joints to be made in.
    b2World& world() { return *world_; }

private:
    class Callbacks;
    using Touch = PhysicsTouch<Collider2D, Rigidbody2D, Vec2, std::vector<ContactPoint2D>>;  // the manifold's points
    using PairKey = std::pair<int, int>;
    using Phase = TouchPhase;

    void TransformChanged(Transform* transform) override;
    /// Brings Box2D up to date with what changed since the last sync but for layers, with the
    /// outcome and in the order of syncing every collider and body (the rest would not change).
    void SyncChanged();
    /// Lists a collider or body for the next sync.
    void MarkForSync(Collider2D* collider);
    void MarkForSync(Rigidbody2D* body);
    /// Lists every collider and body on `transform` and below it.
    void MarkBelow(Transform* transform);
    /// Watches `transform` and its parents.
    void Watch(Transform* transform);
    /// Empties the lists of what to sync, watching the places of what was listed.
    void TakeListed(std::vector<Rigidbody2D*>& bodies, std::vector<Collider2D*>& colliders);
    void SyncBody(Rigidbody2D* body);
    void SyncCollider(Collider2D* collider);
    void SyncJoint(Joint2D* joint);
    void BuildFixtures(Collider2D* collider, b2Body* body);
    void DestroyFixtures(Collider2D* collider);
    void ApplyMass(Rigidbody2D* body);
    void WriteBack();
    bool InWorld(const Collider2D* collider) const;
    /// The touches after a step and their reports (Physics2DReports.cpp).
    void ReportStep();
    std::map<PairKey, Touch> FindTouches();
    void FindTriggers(std::map<PairKey, Touch>& touches);
    /// A box around the collider's shape for the trigger search's first test.
    static Bounds BroadBounds(const Collider2D& collider);
    void Report(const Touch& touch, Phase phase);

    /// The registered colliders and bodies of one object, each list in creation order.
    struct Members {
        std::vector<Collider2D*> colliders;
        std::vector<Rigidbody2D*> bodies;
    };
    /// What registered on `object`, or null.
    const Members* MembersOf(const GameObject* object) const;
    void Forget(Collider2D* collider);
    void Forget(Rigidbody2D* body);

    std::unique_ptr<Callbacks> callbacks_;
    // By object: the transform watcher and the body search ask per object, every step, and a
    // look through each object's components (a type test per component) cost more than Box2D's step.
    std::unordered_map<const GameObject*, Members> members_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Joint2D*> joints_;
    LayerCollisionMatrix layerCollisions_;
    IgnoredPairs ignoredPairs_;
    std::map<PairKey, Touch> touching_;
    bool filterChanged_ = false;
    // What changed since the last sync, and the lists a sync works through (kept for their storage).
    std::vector<Rigidbody2D*> listedBodies_, syncBodies_;
    std::vector<Collider2D*> listedColliders_, syncColliders_, candidates_;
    bool massPending_ = false;  // some registered body's mass needs applying
    std::vector<Collider2D*> triggerLive_;  // the trigger search's colliders and their boxes
    std::vector<Bounds> triggerBounds_;

    friend class Callbacks;
    friend class Collider2D;
    friend class Rigidbody2D;
    // Filled by Box2D callbacks during a step, read after it.
    struct ContactNote {
        Vec2 velocityA, velocityB;
        float normalImpulse[2] = {0, 0};
        float tangentImpulse[2] = {0, 0};
    };
    std::map<const b2Contact*, ContactNote> notes_;
};

}  // namespace engine
