/*
 * Moves rigid bodies in fixed steps and answers casts and overlaps over the registered colliders.
 * A query first brings the box tree up to date, takes candidates from it and then tests each one's
 * actual shapes. A step copies bodies and colliders into temporary arrays that refer to each other
 * by index, solves contacts in one or more substeps and writes the velocities back. It then
 * compares the pairs touching now with those of the previous step to send reports. Colliders and
 * bodies are kept sorted by instance ID, which gives results and solving a stable order.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <typeinfo>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "platform/Log.h"

namespace engine {
namespace {

using geometry::ConvexShape;

constexpr float kSkin = 0.01f;     // surfaces this close count as touching
constexpr float kSlop = 0.001f;    // overlap left alone by the position correction
constexpr float kFriction = 0.6f;  // one coefficient for every pair
// Contacts that share a body disturb each other's solution, so they are solved repeatedly.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 2;
// Bounds the cost of a step; a body fast enough to need more moves further than half its thickness
// per substep.
constexpr int kMaxSubsteps = 8;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Shifts a world-space shape in place, so the collider need not build it again after every small
// move.
void Translate(ConvexShape& shape, Vec3 delta) {
    for (int i = 0; i < shape.vertexCount; ++i) shape.vertices[static_cast<size_t>(i)] += delta;
    shape.centre += delta;
}

Bounds Grow(Bounds b, float amount) {
    b.extents += Vec3{amount, amount, amount};
    return b;
}


}  // namespace

// A collider's state for one step. `body` indexes the step's body array and is -1 when the
// collider has no registered body, which makes it immovable. The shapes and bounds are in world
// space and are shifted together whenever the body moves.
struct PhysicsWorld::Entry {
    Collider* collider = nullptr;
    int body = -1;
    bool trigger = false;
    std::vector<ConvexShape> shapes;
    Bounds bounds;
};

// A rigidbody's working copy for one step. Velocities are solved here and written back once at the
// end, while positions go to the transform as they change.
struct PhysicsWorld::Body {
    Rigidbody* rigidbody = nullptr;
    bool dynamic = false;
    // Zero for kinematic bodies, so contacts cannot push them.
    float inverseMass = 0;
    Vec3 velocity;      // dynamic: being solved; kinematic: from MovePosition
    Vec3 stepVelocity;  // before this step's contacts
    std::vector<int> entries;
};

// One touching or nearly touching pair of shapes. The shape indices let the position pass collide
// the same pair again after it has moved.
struct PhysicsWorld::SolverContact {
    int entryA = 0, entryB = 0;
    size_t shapeA = 0, shapeB = 0;
    int bodyA = 0, bodyB = -1;  // bodyA is always dynamic
    geometry::Contact contact;
    // Running totals over the velocity passes; the limits apply to these sums and not to a single
    // pass's change.
    float normalImpulse = 0;
    Vec3 tangentImpulse;
};

// ---- registration ----

void PhysicsWorld::Register(Collider* collider) {
    // Binary search gives both the place that keeps the list sorted by ID and the check for a
    // collider already listed.
    auto at = std::lower_bound(colliders_.begin(), colliders_.end(), collider, [](const Collider* a, const Collider* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    if (at == colliders_.end() || *at != collider) {
        // proxies_ runs parallel to colliders_, with -1 for a collider not yet in the tree. It is
        // updated first because inserting into colliders_ invalidates `at`.
        proxies_.insert(proxies_.begin() + (at - colliders_.begin()), -1);
        colliders_.insert(at, collider);
    }
    // Forces the next query to refresh even if no transform has changed. This also happens for a
    // collider already listed.
    treeVersion_ = ~0ull;
}

void PhysicsWorld::Unregister(Collider* collider) {
    auto at = std::find(colliders_.begin(), colliders_.end(), collider);
    if (at == colliders_.end()) return;
    auto proxy = proxies_.begin() + (at - colliders_.begin());
    // A collider registered since the last refresh has no proxy yet. The tree's stored extent may
    // now be too large, which only widens the rounding slack.
    if (*proxy >= 0) tree_.DestroyProxy(*proxy);
    proxies_.erase(proxy);
    colliders_.erase(at);
}

void PhysicsWorld::RefreshTree() const {
    // Any transform change anywhere bumps the count, so every collider's bounds are looked at
    // again; only those that left their fat box move in the tree.
    if (treeVersion_ == Transform::changeCount()) return;
    // The tree is a cache, which is why const queries may update it here.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Bounds b = colliders_[i]->bounds();
        if (proxies_[i] < 0)
            proxies_[i] = tree_.CreateProxy(b, colliders_[i]);
        else
            tree_.MoveProxy(proxies_[i], b);
    }
    treeVersion_ = Transform::changeCount();
    // Measured after the moves, because TreeSlack scales with it.
    treeExtent_ = tree_.extent();
}

// Room for float rounding at the tree's scale, with plenty to spare.
float PhysicsWorld::TreeSlack(float size) const { return 1e-6f + 1e-5f * (treeExtent_ + size); }

// A plain ray gets exactly 0, which selects the tree walk that does not grow boxes. A radius of
// 0.5 with a tree extent of 100 gives about 0.501.
float PhysicsWorld::TreeGrowth(float radius) const { return radius > 0 ? radius + TreeSlack(radius) : 0.0f; }

void PhysicsWorld::Register(Rigidbody* body) {
    // Same sorted insert as for colliders; a body already listed is not added twice.
    auto at = std::lower_bound(bodies_.begin(), bodies_.end(), body, [](const Rigidbody* a, const Rigidbody* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    if (at == bodies_.end() || *at != body) bodies_.insert(at, body);
}

void PhysicsWorld::Unregister(Rigidbody* body) { std::erase(bodies_, body); }

// ---- settings ----

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    ignoredPairs_.Set(a, b, ignore, "Physics.IgnoreCollision");
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const { return ignoredPairs_.Contains(a, b); }

// Asked by both the solver and the touch search, so an excluded pair neither collides nor reports.
// Queries do not ask it.
bool PhysicsWorld::MayTouch(const Collider* a, const Collider* b) const {
    return layerCollisions.Collides(a->gameObject()->layer(), b->gameObject()->layer()) && !IsIgnored(a, b);
}

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction triggers) const {
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

// ---- queries ----

bool PhysicsWorld::ValidCast(Vec3 origin, Vec3& direction, float radius, float maxDistance,
                             const char* operation) const {
    // The checks come before `direction` is changed, so a rejected cast leaves it as it was.
    if (!Finite(origin) || !Finite(direction)) {
        platform::Log::Error(std::string("Physics.") + operation + ": origin and direction must be finite; nothing is cast.");
        return false;
    }
    // Compares the squared length, so directions shorter than 1e-6 are refused before the division
    // below.
    if (direction.SqrMagnitude() < 1e-12f) {
        platform::Log::Error(std::string("Physics.") + operation + ": the direction is zero; nothing is cast.");
        return false;
    }
    // Written as a negation so that NaN fails too; infinity passes and means no limit.
    if (!(maxDistance >= 0)) {
        platform::Log::Error(std::string("Physics.") + operation + ": the distance must be 0 or more; nothing is cast.");
        return false;
    }
    if (!(radius >= 0) || !std::isfinite(radius)) {
        platform::Log::Error(std::string("Physics.") + operation + ": the radius must be 0 or more; nothing is cast.");
        return false;
    }
    // With a unit direction, distances along the ray are world units: (0, 0, 5) becomes (0, 0, 1).
    direction = direction / direction.Magnitude();
    return true;
}

// Runs the cheap filters before the exact cast. `hit` is written only on success, so a miss leaves
// the caller's value alone.
bool PhysicsWorld::CastProxy(int proxy, Vec3 origin, Vec3 d, float radius, float maxDistance, int layerMask,
                             bool withTriggers, RaycastHit& hit) const {
    auto* c = static_cast<Collider*>(tree_.userData(proxy));
    // The mask has one bit per layer: layer 3 is tested with the value 8.
    if ((layerMask & (1 << c->gameObject()->layer())) == 0) return false;
    if (c->isTrigger() && !withTriggers) return false;
    // The tree only compared the fat box; this uses the exact one, grown by the sphere's radius.
    if (!geometry::RayMeetsBounds(Grow(tree_.box(proxy), radius), origin, d, maxDistance)) return false;
    geometry::CastHit h;
    // Any result other than Hit counts as a miss.
    if (c->Cast(origin, d, radius, maxDistance, h) != geometry::CastResult::Hit) return false;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    hit.collider = c;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::CastAll(Vec3 origin, Vec3 direction, float radius, float maxDistance,
                                              int layerMask, QueryTriggerInteraction triggers,
                                              const char* operation) const {
    std::vector<RaycastHit> hits;
    Vec3 d = direction;
    if (!ValidCast(origin, d, radius, maxDistance, operation)) return hits;
    bool withTriggers = HitsTriggers(triggers);
    RefreshTree();
    // A member buffer reused between queries to save allocations; its contents matter only within
    // one query.
    candidates_.clear();
    tree_.RayCast(geometry::RayBoxTest(origin, d, maxDistance), TreeGrowth(radius), [&](int proxy, float) {
        candidates_.push_back(proxy);
        // Returning the full distance keeps the walk's limit from shrinking, so every box along
        // the ray is collected.
        return maxDistance;
    });
    // Creation order first, so the stable sort below keeps it between equal distances.
    std::sort(candidates_.begin(), candidates_.end(), [this](int a, int b) {
        return static_cast<Collider*>(tree_.userData(a))->GetInstanceID() <
               static_cast<Collider*>(tree_.userData(b))->GetInstanceID();
    });
    for (int proxy : candidates_) {
        RaycastHit hit;
        if (CastProxy(proxy, origin, d, radius, maxDistance, layerMask, withTriggers, hit)) hits.push_back(hit);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool PhysicsWorld::CastNearest(Vec3 origin, Vec3 direction, float radius, float maxDistance, int layerMask,
                               QueryTriggerInteraction triggers, const char* operation, RaycastHit& hit) const {
    Vec3 d = direction;
    if (!ValidCast(origin, d, radius, maxDistance, operation)) return false;
    bool withTriggers = HitsTriggers(triggers);
    RefreshTree();
    bool found = false;
    int foundId = 0;
    // The tree goes roughly, not strictly, from near to far, so each hit is compared with the best
    // so far. After a hit at 10 with a tree extent of 100, the limit drops to about 10.0011 and
    // boxes entered beyond it are skipped.
    tree_.RayCast(geometry::RayBoxTest(origin, d, maxDistance), TreeGrowth(radius), [&](int proxy, float) {
        // Kept apart from `hit`, which must hold the best hit until a better one is confirmed.
        RaycastHit candidate;
        if (CastProxy(proxy, origin, d, radius, maxDistance, layerMask, withTriggers, candidate)) {
            int id = candidate.collider->GetInstanceID();
            // Equal distances go to the older collider, as in CastAll's order.
            if (!found || candidate.distance < hit.distance || (candidate.distance == hit.distance && id < foundId)) {
                hit = candidate;
                foundId = id;
                found = true;
            }
        }
        // Boxes entered beyond the best hit hold nothing nearer; equal ones may hold an older collider.
        return found ? hit.distance + TreeSlack(hit.distance) : maxDistance;
    });
    return found;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, int layerMask,
                                                QueryTriggerInteraction triggers) const {
    std::vector<Collider*> found;
    // Zero half extents are accepted, so the box may be flat or a single point.
    if (!Finite(center) || !Finite(halfExtents) || halfExtents.x < 0 || halfExtents.y < 0 || halfExtents.z < 0) {
        platform::Log::Error("Physics.OverlapBox: the centre must be finite and the half extents 0 or more; nothing is found.");
        return found;
    }
    geometry::Obb box;
    box.center = center;
    box.half = halfExtents;
    ConvexShape query = ConvexShape::Box(box);
    // Bounds takes the full size, hence the doubling.
    Bounds queryBounds(center, halfExtents * 2.0f);
    bool withTriggers = HitsTriggers(triggers);
    RefreshTree();
    candidates_.clear();
    // Fat boxes hold the bounds tested below, so the tree misses nothing that test would pass.
    tree_.Query(queryBounds.min(), queryBounds.max(), [&](int proxy) {
        candidates_.push_back(proxy);
        return true;
    });
    // The tree returns proxies in its own order; sorting by instance ID restores creation order.
    std::sort(candidates_.begin(), candidates_.end(), [this](int a, int b) {
        return static_cast<Collider*>(tree_.userData(a))->GetInstanceID() <
               static_cast<Collider*>(tree_.userData(b))->GetInstanceID();
    });
    std::vector<ConvexShape> shapes;
    for (int proxy : candidates_) {
        auto* c = static_cast<Collider*>(tree_.userData(proxy));
        if ((layerMask & (1 << c->gameObject()->layer())) == 0) continue;
        if (c->isTrigger() && !withTriggers) continue;
        if (!tree_.box(proxy).Intersects(queryBounds)) continue;
        // World shapes are built only for colliders that passed the filters above, in a buffer
        // shared by the loop.
        shapes.clear();
        c->AppendWorldShapes(shapes);
        for (const ConvexShape& s : shapes) {
            // The box test spares most distant shapes of a large collider the costlier exact test.
            if (!s.bounds().Intersects(queryBounds) || !geometry::Overlap(query, s)) continue;
            found.push_back(c);
            // One overlapping shape is enough, and stopping here keeps a collider with several
            // shapes from being listed twice.
            break;
        }
    }
    return found;
}

// ---- the step ----

void PhysicsWorld::OnFixedStep(float dt) {
    // A positive dt is also needed by the division that turns a kinematic move into a velocity.
    if (dt <= 0 || (colliders_.empty() && bodies_.empty())) return;

    std::vector<Body> bodies;
    std::map<const Rigidbody*, int> bodyIndex;
    for (Rigidbody* rb : bodies_) {
        Body b;
        b.rigidbody = rb;
        b.dynamic = !rb->isKinematic();
        b.inverseMass = b.dynamic ? 1.0f / rb->mass() : 0.0f;
        // Moves are applied before any shape is read, so contacts see the new place. A kinematic
        // body gets the matching velocity, 0.1 units in 0.02 s giving 5 units per second, so that
        // it pushes what it meets. A dynamic body is just placed there and gains no speed from it.
        if (rb->pendingMove_) {
            Vec3 from = rb->position();
            rb->transform()->SetPosition(*rb->pendingMove_);
            if (!b.dynamic) b.velocity = (*rb->pendingMove_ - from) / dt;
            rb->pendingMove_.reset();
        }
        if (b.dynamic) {
            // The accumulated force acts over the step, while the velocity change is added whole.
            Vec3 v = rb->velocity_ + rb->pendingVelocityChange_ + rb->pendingForce_ * dt;
            if (rb->useGravity_) v += gravity * dt;
            // Dividing by 1 + drag * dt slows the body without ever reversing it, however large
            // the drag: drag 2 at 0.02 s keeps about 96% of the speed.
            v *= 1.0f / (1.0f + rb->drag_ * dt);
            b.velocity = v;
        }
        // Cleared for kinematic bodies as well, so input given to them does not pile up and act
        // once they turn dynamic.
        rb->pendingForce_ = {};
        rb->pendingVelocityChange_ = {};
        // Taken after forces and gravity but before contacts, so reports can tell how fast the two
        // sides met.
        b.stepVelocity = b.velocity;
        // The size before the push is the index this body is about to get.
        bodyIndex[rb] = static_cast<int>(bodies.size());
        bodies.push_back(b);
    }

    std::vector<Entry> entries;
    entries.reserve(colliders_.size());
    for (Collider* c : colliders_) {
        Entry e;
        e.collider = c;
        e.trigger = c->isTrigger();
        // If the body is not registered, the index stays -1 and the collider acts as a fixed one.
        if (Rigidbody* rb = c->attachedRigidbody()) {
            auto it = bodyIndex.find(rb);
            if (it != bodyIndex.end()) e.body = it->second;
        }
        // Read after the pending moves above, so the shapes are already at their new places.
        c->AppendWorldShapes(e.shapes);
        e.bounds = c->bounds();
        if (e.body >= 0) bodies[static_cast<size_t>(e.body)].entries.push_back(static_cast<int>(entries.size()));
        entries.push_back(std::move(e));
    }

    // Split the step so no body moves more than half its thickness at once.
    int substeps = 1;
    // The thinnest shape decides. Thickness 0.2 at 28 units per second and a dt of 0.02 gives a
    // travel of 0.56 against 0.1 allowed, so 6 substeps. The fastest body sets the count for all.
    for (const Body& b : bodies) {
        if (!b.dynamic) continue;
        float thickness = Mathf::Infinity;
        for (int e : b.entries)
            for (const ConvexShape& s : entries[static_cast<size_t>(e)].shapes) thickness = std::min(thickness, s.thickness());
        // Still infinite when the body has no shapes, so there is nothing to pass through.
        if (thickness == Mathf::Infinity) continue;
        float travel = b.velocity.Magnitude() * dt;
        // The floor of 0.02 keeps a flat shape from causing a division by zero.
        substeps = std::max(substeps, static_cast<int>(std::ceil(travel / (0.5f * std::max(thickness, 0.02f)))));
    }
    substeps = std::min(substeps, kMaxSubsteps);
    // Each substep gets an equal share of dt, so together they cover the whole step.
    for (int i = 0; i < substeps; ++i) Substep(entries, bodies, dt / static_cast<float>(substeps));

    // Kinematic bodies are left out: their velocity here only describes this step's move.
    for (Body& b : bodies)
        if (b.dynamic) b.rigidbody->velocity_ = b.velocity;

    // Searched once after all substeps, on the final positions, so a pair that met and parted
    // within the step is not found.
    std::map<PairKey, Touch> now = FindTouches(entries, bodies);
    std::map<PairKey, Touch> before;
    // touching_ is brought up to date before any handler runs, and the reports work from the two
    // local maps.
    before.swap(touching_);
    touching_ = now;

    ReportTouchChanges<Phase>(before, now, [this](const Touch& touch, Phase phase) { Report(touch, phase); });
}

void PhysicsWorld::Substep(std::vector<Entry>& entries, std::vector<Body>& bodies, float h) {
    // Body -1 stands for fixed geometry, with zero velocity and zero inverse mass, so the formulas
    // below need no separate case for it.
    auto velocityOf = [&](int body) { return body < 0 ? Vec3{} : bodies[static_cast<size_t>(body)].velocity; };
    auto inverseMassOf = [&](int body) { return body < 0 ? 0.0f : bodies[static_cast<size_t>(body)].inverseMass; };

    // Contacts of every dynamic body with the solids around it, including those it will reach this substep.
    std::vector<SolverContact> contacts;
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i].dynamic) continue;
        for (int ea : bodies[i].entries) {
            const Entry& a = entries[static_cast<size_t>(ea)];
            // Triggers never push anything; they appear only in the touch search.
            if (a.trigger) continue;
            for (size_t eb = 0; eb < entries.size(); ++eb) {
                const Entry& b = entries[eb];
                if (b.trigger || b.body == static_cast<int>(i)) continue;
                // A pair of dynamic bodies is met from both sides. Only the lower index handles
                // it, or its contact would be solved twice.
                if (b.body >= 0 && bodies[static_cast<size_t>(b.body)].dynamic && b.body < static_cast<int>(i)) continue;
                if (!MayTouch(a.collider, b.collider)) continue;
                // The distance the two can close in this substep plus the skin: 3 units per second
                // over 0.02 s gives 0.07. Without the first part, a fast body would get no contact
                // until it already overlapped.
                float margin = (bodies[i].velocity - velocityOf(b.body)).Magnitude() * h + kSkin;
                if (!Grow(a.bounds, margin).Intersects(b.bounds)) continue;
                for (size_t sa = 0; sa < a.shapes.size(); ++sa) {
                    for (size_t sb = 0; sb < b.shapes.size(); ++sb) {
                        SolverContact c;
                        if (!geometry::Collide(a.shapes[sa], b.shapes[sb], margin, c.contact)) continue;
                        c.entryA = ea;
                        c.entryB = static_cast<int>(eb);
                        c.shapeA = sa;
                        c.shapeB = sb;
                        c.bodyA = static_cast<int>(i);
                        c.bodyB = b.body;
                        contacts.push_back(c);
                    }
                }
            }
        }
    }

    // Velocities: no approach beyond the gap that closes during this substep, Coulomb friction.
    for (int iteration = 0; iteration < kVelocityIterations; ++iteration) {
        // Contacts are solved one after another, each seeing the velocities left by the previous
        // one.
        for (SolverContact& c : contacts) {
            Body& a = bodies[static_cast<size_t>(c.bodyA)];
            bool bMoves = c.bodyB >= 0 && bodies[static_cast<size_t>(c.bodyB)].dynamic;
            float invA = a.inverseMass, invB = bMoves ? inverseMassOf(c.bodyB) : 0.0f;
            float invSum = invA + invB;
            if (invSum <= 0) continue;
            // Points from b towards a, so a positive impulse along it drives the two apart.
            Vec3 n = c.contact.normal;
            Vec3 relative = a.velocity - velocityOf(c.bodyB);
            // A gap may close but not be crossed: 0.01 over an h of 0.02 allows an approach of 0.5
            // units per second. Overlapping shapes may not approach at all; their overlap is left
            // to the position pass.
            float allowed = c.contact.separation > 0 ? -c.contact.separation / h : 0.0f;
            float impulse = (allowed - Vec3::Dot(relative, n)) / invSum;
            // Clamping the total instead of the change lets a later pass take back some of an
            // earlier push, while the contact as a whole never pulls.
            float total = std::max(c.normalImpulse + impulse, 0.0f);
            impulse = total - c.normalImpulse;
            c.normalImpulse = total;
            a.velocity += n * (impulse * invA);
            if (bMoves) bodies[static_cast<size_t>(c.bodyB)].velocity -= n * (impulse * invB);

            // Measured again, because the normal impulse has just changed the velocities.
            relative = a.velocity - velocityOf(c.bodyB);
            Vec3 tangential = relative - n * Vec3::Dot(relative, n);
            // The total friction impulse that would stop all sliding, including what earlier
            // passes applied.
            Vec3 wanted = c.tangentImpulse - tangential / invSum;
            // Friction is bounded by the current normal impulse: a total of 2 allows at most 1.2.
            // A larger demand is shortened but keeps its direction.
            float limit = kFriction * c.normalImpulse;
            float size = wanted.Magnitude();
            if (size > limit) wanted = size > 0 ? wanted * (limit / size) : Vec3{};
            // Earlier passes are already in the velocities, so only the difference is applied.
            Vec3 delta = wanted - c.tangentImpulse;
            c.tangentImpulse = wanted;
            a.velocity += delta * invA;
            if (bMoves) bodies[static_cast<size_t>(c.bodyB)].velocity -= delta * invB;
        }
    }

    // Shifts the transform and the step's own copies together, because shapes are read from the
    // colliders only once per step. A zero move returns early, leaving the transform of a resting
    // body untouched.
    auto move = [&](int body, Vec3 delta) {
        if (delta.SqrMagnitude() == 0) return;
        Body& b = bodies[static_cast<size_t>(body)];
        b.rigidbody->transform()->SetPosition(b.rigidbody->transform()->position() + delta);
        for (int e : b.entries) {
            Entry& entry = entries[static_cast<size_t>(e)];
            for (ConvexShape& s : entry.shapes) Translate(s, delta);
            entry.bounds.center += delta;
        }
    };
    // Kinematic bodies are skipped, having reached their target before the substeps began.
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].dynamic) move(static_cast<int>(i), bodies[i].velocity * h);

    // Positions: push out what still overlaps, shared by the bodies' inverse masses.
    for (int iteration = 0; iteration < kPositionIterations; ++iteration) {
        for (const SolverContact& c : contacts) {
            geometry::Contact now;
            const Entry& a = entries[static_cast<size_t>(c.entryA)];
            const Entry& b = entries[static_cast<size_t>(c.entryB)];
            // The stored contact dates from before the move, so the pair is collided again, this
            // time without a margin.
            if (!geometry::Collide(a.shapes[c.shapeA], b.shapes[c.shapeB], 0.0f, now)) continue;
            // An overlap of 0.005 is pushed out by 0.004; the remainder keeps resting shapes in
            // contact from step to step.
            float depth = -now.separation - kSlop;
            if (depth <= 0) continue;
            bool bMoves = c.bodyB >= 0 && bodies[static_cast<size_t>(c.bodyB)].dynamic;
            float invA = bodies[static_cast<size_t>(c.bodyA)].inverseMass, invB = bMoves ? inverseMassOf(c.bodyB) : 0.0f;
            // Masses of 1 and 2 give inverse masses 1 and 0.5, so the lighter body takes two
            // thirds of the push. Against a fixed or kinematic partner, `a` takes all of it.
            move(c.bodyA, now.normal * (depth * invA / (invA + invB)));
            if (bMoves) move(c.bodyB, now.normal * (-depth * invB / (invA + invB)));
        }
    }
}

std::map<PhysicsWorld::PairKey, PhysicsWorld::Touch> PhysicsWorld::FindTouches(const std::vector<Entry>& entries,
                                                                              const std::vector<Body>& bodies) const {
    std::map<PairKey, Touch> touches;
    // One pair seen from `a` (which has a body); true when it touches.
    auto tryPair = [&](size_t ia, size_t ib) {
        const Entry& a = entries[ia];
        const Entry& b = entries[ib];
        // Needs a body on a's side, and colliders of the same body never touch each other.
        if (a.body < 0 || b.body == a.body) return false;
        // Lower ID first, so the pair has the same key whichever side it is seen from, and matches
        // last step's entry.
        PairKey key = std::minmax(a.collider->GetInstanceID(), b.collider->GetInstanceID());
        if (touches.count(key)) return false;
        bool trigger = a.trigger || b.trigger;
        bool aDynamic = bodies[static_cast<size_t>(a.body)].dynamic;
        bool bDynamic = b.body >= 0 && bodies[static_cast<size_t>(b.body)].dynamic;
        // Two solids that cannot be pushed report nothing to each other; a trigger reports even
        // between kinematic bodies.
        if (!trigger && !aDynamic && !bDynamic) return false;
        if (!MayTouch(a.collider, b.collider)) return false;
        // Solids come to rest with a small gap or overlap, so the skin keeps their touch from
        // flickering. Triggers get no such allowance.
        float margin = trigger ? 0.0f : kSkin;
        if (!Grow(a.bounds, margin).Intersects(b.bounds)) return false;
        bool found = false;
        geometry::Contact best;
        for (const ConvexShape& sa : a.shapes)
            for (const ConvexShape& sb : b.shapes) {
                geometry::Contact c;
                if (!geometry::Collide(sa, sb, margin, c)) continue;
                // The deepest contact represents the pair: of separations 0.004 and -0.002, the
                // second is kept.
                if (!found || c.separation < best.separation) best = c;
                found = true;
            }
        if (!found) return false;
        bool aIsLow = a.collider->GetInstanceID() == key.first;
        const Entry& low = aIsLow ? a : b;
        const Entry& high = aIsLow ? b : a;
        // The normal points towards `a`; flipping it when `a` has the higher ID makes the stored
        // one always point towards `low`.
        if (!aIsLow) best.normal = -best.normal;
        Touch t;
        t.low = low.collider;
        t.high = high.collider;
        if (low.body >= 0) t.lowBody = bodies[static_cast<size_t>(low.body)].rigidbody;
        if (high.body >= 0) t.highBody = bodies[static_cast<size_t>(high.body)].rigidbody;
        t.trigger = trigger;
        t.contact = best;
        // The velocity from before contacts, since solving has usually removed the approach by
        // now. A side without a body keeps the default.
        if (low.body >= 0) t.lowVelocity = bodies[static_cast<size_t>(low.body)].stepVelocity;
        if (high.body >= 0) t.highVelocity = bodies[static_cast<size_t>(high.body)].stepVelocity;
        touches.emplace(key, t);
        return true;
    };
    // Only pairs whose x-extents meet (within the skin) can touch: a sweep along x finds them
    // without trying every pair. Each pair is tried as the full search would: from the lower
    // entry first, then from the higher one.
    std::vector<size_t> order(entries.size());
    // Indices are sorted instead of the entries, because bodies refer to entries by position.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t l, size_t r) {
        return entries[l].bounds.min().x < entries[r].bounds.min().x;
    });
    std::vector<std::pair<size_t, size_t>> candidates;
    for (size_t k = 0; k < order.size(); ++k) {
        const Entry& a = entries[order[k]];
        // One skin would match the box test in tryPair; the second leaves room for rounding. A box
        // ending at 1.0 reaches to 1.02.
        const float reach = a.bounds.max().x + 2 * kSkin;
        // Starts are sorted, so the first box beyond `reach` ends the scan for this entry.
        for (size_t m = k + 1; m < order.size() && entries[order[m]].bounds.min().x <= reach; ++m) {
            // Without a body on either side, tryPair would refuse the pair both ways.
            if (a.body < 0 && entries[order[m]].body < 0) continue;
            candidates.emplace_back(std::minmax(order[k], order[m]));
        }
    }
    // Back to entry order, so the order of tests does not depend on where things stand.
    std::sort(candidates.begin(), candidates.end());
    // The second call matters when the lower entry has no body, as with a falling box on older
    // fixed ground.
    for (const auto& [low, high] : candidates)
        if (!tryPair(low, high)) tryPair(high, low);
    return touches;
}

// ---- reports ----

void PhysicsWorld::Report(const Touch& touch, Phase phase) {
    // Built once and shared by all reports; the first group serves triggers, the second
    // collisions.
    static const TouchHooks<Collider, Collision> hooks = {
        {{"OnTriggerEnter", &Behaviour::OnTriggerEnter},
         {"OnTriggerStay", &Behaviour::OnTriggerStay},
         {"OnTriggerExit", &Behaviour::OnTriggerExit}},
        {{"OnCollisionEnter", &Behaviour::OnCollisionEnter},
         {"OnCollisionStay", &Behaviour::OnCollisionStay},
         {"OnCollisionExit", &Behaviour::OnCollisionExit}},
    };
    // Describes the touch from one side: what is stored as low and high becomes self and other.
    auto makeCollision = [&](Collider* self, Rigidbody*, Collider* other, Rigidbody* otherBody, bool selfIsLow) {
        Collision collision;
        collision.collider = other;
        collision.thisCollider = self;
        collision.rigidbody = otherBody;
        // The other's velocity minus one's own: if only the high side moves, at 3, the low side
        // sees 3 and the high side sees -3.
        collision.relativeVelocity =
            selfIsLow ? touch.highVelocity - touch.lowVelocity : touch.lowVelocity - touch.highVelocity;
        if (phase != Phase::Exit) {
            ContactPoint point;
            point.point = touch.contact.point;
            // The stored normal points towards `low`, so the high side gets it reversed and each
            // receiver sees it pointing at itself.
            point.normal = selfIsLow ? touch.contact.normal : -touch.contact.normal;
            point.separation = touch.contact.separation;
            collision.contacts.push_back(point);
        }
        return collision;
    };
    ReportTouch<Collision>(touch, phase, hooks, makeCollision);
}

}  // namespace engine
