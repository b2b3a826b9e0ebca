/*
 * Forwards the static physics calls to the current engine's PhysicsWorld and resolves hits and
 * collisions to transforms and objects. A ray goes through the same cast as a sphere, with radius
 * 0. The variants that fill a caller's span first build the full result and then copy what fits,
 * so a small span limits what is written and not the work done.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
// Looked up on each call, so the static functions follow whichever engine is current.
PhysicsWorld& World() { return Engine::Current().Module<PhysicsWorld>(); }
}  // namespace

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    // The body comes first, so a hit on a child collider leads to the object that carries the
    // body.
    Rigidbody* body = collider->attachedRigidbody();
    return body ? body->transform() : collider->transform();
}

// Goes through transform(), so it names the body's object, whereas Collision::gameObject names the
// collider's own.
GameObject* RaycastHit::gameObject() const {
    Transform* t = transform();
    return t ? t->gameObject() : nullptr;
}

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Transform* Collision::transform() const {
    // Uses the body stored in the collision and does not ask the collider for it again.
    if (rigidbody) return rigidbody->transform();
    return collider ? collider->transform() : nullptr;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return World().CastNearest(origin, direction, 0, maxDistance, layerMask, triggers, "Raycast", hit);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // Filled and thrown away; the search is the same as when the caller wants the hit.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return World().CastAll(origin, direction, 0, maxDistance, layerMask, triggers, "RaycastAll");
}

int Physics::RaycastNonAlloc(Vec3 origin, Vec3 direction, std::span<RaycastHit> results, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
    auto hits = World().CastAll(origin, direction, 0, maxDistance, layerMask, triggers, "RaycastNonAlloc");
    // With five hits and room for three, the nearest three are copied and 3 is returned; an empty
    // span gives 0.
    size_t count = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), count, results.begin());
    return static_cast<int>(count);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    return World().CastNearest(origin, direction, radius, maxDistance, layerMask, triggers, "SphereCast", hit);
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, int layerMask,
                                           QueryTriggerInteraction triggers) {
    return World().OverlapBox(center, halfExtents, layerMask, triggers);
}

int Physics::OverlapBoxNonAlloc(Vec3 center, Vec3 halfExtents, std::span<Collider*> results, int layerMask,
                                QueryTriggerInteraction triggers) {
    auto found = World().OverlapBox(center, halfExtents, layerMask, triggers);
    // The list is in creation order, so a short span receives the oldest colliders, not the
    // closest ones.
    size_t count = std::min(found.size(), results.size());
    std::copy_n(found.begin(), count, results.begin());
    return static_cast<int>(count);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) { World().IgnoreCollision(a, b, ignore); }

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) { return World().IsIgnored(a, b); }

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    World().layerCollisions.Ignore(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // Collides answers the opposite question, hence the negation.
    return !World().layerCollisions.Collides(layerA, layerB);
}

Vec3 Physics::gravity() { return World().gravity; }

// Takes effect at the next fixed step, which reads the value for each dynamic body that uses
// gravity.
void Physics::SetGravity(Vec3 gravity) { World().gravity = gravity; }

bool Physics::queriesHitTriggers() { return World().queriesHitTriggers; }

void Physics::SetQueriesHitTriggers(bool hit) { World().queriesHitTriggers = hit; }

}  // namespace engine
