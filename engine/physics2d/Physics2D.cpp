/*
 * Static front of the 2D physics: calls are forwarded to the Physics2DWorld of the current engine,
 * and settings live there, not here. Rays and circle casts share CastAll, a ray being a cast of
 * radius 0. The single-result queries take the front of the full list, so they depend on the
 * world's ordering: creation order for overlaps, distance for casts.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>

#include "engine/physics2d/Collider2D.h"
#include "engine/core/Engine.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "platform/Log.h"

namespace engine {
namespace {
// Looked up on each call, so no reference outlives a change of the current engine.
Physics2DWorld& World() { return Engine::Current().Module<Physics2DWorld>(); }
}  // namespace

// The body is looked up when asked, not recorded with the hit, so the answer follows the
// collider's present attachment.
Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit2D::transform() const {
    if (!collider) return nullptr;
    // A collider on a child object reports the transform of the parent that carries the body, so
    // the parts of a compound body lead to one transform.
    Rigidbody2D* body = collider->attachedRigidbody();
    return body ? body->transform() : collider->transform();
}

// Gives the collider's own object even when its body sits on a parent, so it can differ from the
// object that transform() belongs to.
GameObject* Collision2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Transform* Collision2D::transform() const {
    // Uses the body recorded in the collision, where RaycastHit2D has to search for it.
    if (rigidbody) return rigidbody->transform();
    return collider ? collider->transform() : nullptr;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    // Gathers the full list and keeps its oldest collider, so this saves no work over
    // OverlapPointAll.
    auto found = World().OverlapPointAll(point, layerMask);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
    return World().OverlapPointAll(point, layerMask);
}

Collider2D* Physics2D::OverlapBox(Vec2 point, Vec2 size, int layerMask) {
    auto found = World().OverlapBoxAll(point, size, layerMask);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 point, Vec2 size, int layerMask) {
    return World().OverlapBoxAll(point, size, layerMask);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    auto hits = World().CastAll(origin, 0, direction, distance, layerMask, "Raycast");
    // The default hit has a null collider and so tests false.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    return World().CastAll(origin, 0, direction, distance, layerMask, "RaycastAll");
}

int Physics2D::RaycastNonAlloc(Vec2 origin, Vec2 direction, std::span<RaycastHit2D> results, float distance,
                               int layerMask) {
    auto hits = World().CastAll(origin, 0, direction, distance, layerMask, "RaycastNonAlloc");
    // The world still builds its full list, and only the copy is bounded by the span. Five hits
    // and room for three write the nearest three and return 3; two hits return 2 and leave the
    // third slot as it was, so callers must read only the returned count. An empty span returns 0.
    size_t count = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), count, results.begin());
    return static_cast<int>(count);
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, int layerMask) {
    auto hits = World().CastAll(origin, radius, direction, distance, layerMask, "CircleCast");
    // As with Raycast, a miss is a default hit that tests false.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                   int layerMask) {
    return World().CastAll(origin, radius, direction, distance, layerMask, "CircleCastAll");
}

Vec2 Physics2D::ClosestPoint(Vec2 position, const Collider2D* collider) {
    if (!collider) {
        platform::Log::Error("Physics2D.ClosestPoint needs a collider; the position is returned unchanged.");
        return position;
    }
    return collider->ClosestPoint(position);
}

bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) { return World().IsTouching(a, b); }

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) { World().IgnoreCollision(a, b, ignore); }

bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) { return World().IsIgnored(a, b); }

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    World().IgnoreLayerCollision(layerA, layerB, ignore);
}

// The world answers whether the layers collide, the opposite of what is asked here, hence the
// negation.
bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) { return !World().LayersCollide(layerA, layerB); }

Vec2 Physics2D::gravity() { return World().gravity(); }

void Physics2D::SetGravity(Vec2 gravity) { World().SetGravity(gravity); }

bool Physics2D::queriesHitTriggers() { return World().queriesHitTriggers; }

// One flag for the whole world: it stays in force for later queries from any caller until set
// again.
void Physics2D::SetQueriesHitTriggers(bool hit) { World().queriesHitTriggers = hit; }

}  // namespace engine
