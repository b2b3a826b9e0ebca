/*
 * Mirrors the engine's colliders, bodies and joints in a Box2D world, steps it, writes the moved
 * poses back and answers overlap, cast and touch queries. Registration and transform changes just
 * put objects on pending lists; SyncChanged drains these before a step or query, in the order
 * bodies, colliders, masses, joints, because each stage reads what the one before it built.
 * OnFixedStep then steps, writes back and reports. Fixtures carry their collider's pointer as user
 * data, which is how contacts and tree queries find their way back to engine objects.
 */
#include "engine/physics2d/Physics2DWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <typeinfo>

#include "engine/physics2d/Collider2D.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Physics2DShapes.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "platform/Log.h"

namespace engine {
namespace {

using namespace shapes2d;

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kPoseTolerance = 1e-4f;    // a child collider's pose on its body may drift this much
constexpr float kMinCircleRadius = 1e-4f;
// How far past a box query the Box2D tree is asked for fixtures: far more than the touch gap and
// float rounding at house sizes, so every collider the box touches is among those found.
constexpr float kQueryReach = 0.1f;

// Heading around z in radians, between -pi and pi. A quarter turn has z = w = 0.7071, which gives
// atan2(1, 0), or pi / 2.
float ZAngle(Quat q) { return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)); }

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Ray against a circle from outside; t along the unit direction.
bool RayCircle(Vec2 o, Vec2 d, Vec2 c, float r, float& t) {
    // Solves |m + d * t| = r for the nearer t. From (0, 0) along (1, 0) towards a circle at (5, 0)
    // with r 1: b = -5, cc = 24, disc = 1, so t = 4.
    Vec2 m = o - c;
    float b = Vec2::Dot(m, d), cc = Vec2::Dot(m, m) - r * r;
    // cc at or below 0 means the start is in or on the circle; b above 0 means the ray is heading
    // away from the centre.
    if (cc <= 0 || b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

// Solves o + d * s = p + e * u. From (0, 0) along (1, 0) against the segment (2, -1) to (2, 1):
// denom = 2, s = 2 and u = 0.5, a hit halfway up the segment. u outside 0 to 1 passes beyond an
// end, and s below 0 lies behind the start.
bool RaySegment(Vec2 o, Vec2 d, Vec2 p, Vec2 q, float& t) {
    Vec2 e = q - p;
    float denom = Cross(d, e);
    if (std::fabs(denom) < 1e-12f) return false;
    Vec2 w = p - o;
    float s = Cross(w, e) / denom, u = Cross(w, d) / denom;
    if (s < 0 || u < 0 || u > 1) return false;
    t = s;
    return true;
}

// A circle of `radius` swept from `o` along unit `d` against a shape it does not yet touch.
bool SweepCircle(const WorldShape& shape, float radius, Vec2 o, Vec2 d, float& bestT, Vec2& bestNormal) {
    // Sweeping a circle equals casting a ray against the shape grown by the radius: edges pushed
    // outwards, joined by arcs around the corners. bestT and bestNormal are left as they were when
    // this returns false.
    bool hit = false;
    auto keep = [&](float t, Vec2 normal) {
        // The strict comparison lets the first of two equal hits win. Edges are tried before
        // corners, so a tie where an edge meets an arc keeps the edge's normal.
        if (!hit || t < bestT) {
            bestT = t;
            bestNormal = normal;
            hit = true;
        }
    };
    float t;
    if (shape.count == 1) {
        Vec2 c = V2(shape.v[0]);
        if (RayCircle(o, d, c, shape.radius + radius, t)) keep(t, (o + d * t - c).Normalized());
        return hit;
    }
    for (int i = 0; i < shape.count; ++i) {
        Vec2 n = V2(shape.n[i]);
        // An edge whose normal does not oppose the motion can be left but not entered through.
        if (Vec2::Dot(n, d) >= 0) continue;
        Vec2 a = V2(shape.v[i]) + n * radius, b = V2(shape.v[(i + 1) % shape.count]) + n * radius;
        if (RaySegment(o, d, a, b, t)) keep(t, n);
    }
    for (int i = 0; i < shape.count; ++i) {
        Vec2 c = V2(shape.v[i]);
        if (radius > 0 && RayCircle(o, d, c, radius, t)) keep(t, (o + d * t - c).Normalized());
    }
    return hit;
}


// Orders by instance id rather than by address, so the sequence of changes Box2D receives does not
// depend on memory layout.
template <class T>
bool CreatedBefore(const T* a, const T* b) {
    return a->GetInstanceID() < b->GetInstanceID();
}

// The list must already be sorted by id, since the place is found by binary search. Inserting an
// item that is already present changes nothing.
template <class T>
void InsertByCreation(std::vector<T*>& list, T* item) {
    auto at = std::lower_bound(list.begin(), list.end(), item, CreatedBefore<T>);
    if (at == list.end() || *at != item) list.insert(at, item);
}

// Collects the colliders of the fixtures Box2D's tree finds.
class FixtureGather : public b2QueryCallback {
public:
    explicit FixtureGather(std::vector<Collider2D*>& out) : out_(out) {}
    bool ReportFixture(b2Fixture* fixture) override {
        // Called per fixture, so a collider with three fixtures near the box is added three times;
        // the caller has to remove duplicates.
        if (Collider2D* c = ColliderOf(fixture)) out_.push_back(c);
        return true;
    }

private:
    std::vector<Collider2D*>& out_;
};

}  // namespace

// Box2D's callbacks only take notes; nothing of the engine runs inside a step.
class Physics2DWorld::Callbacks : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    explicit Callbacks(Physics2DWorld& owner) : owner_(owner) {}

    // Stands in for Box2D's own category and mask filter. Box2D asks when it is about to pair two
    // fixtures, and again for existing contacts after a Refilter.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        Collider2D* ca = ColliderOf(a);
        Collider2D* cb = ColliderOf(b);
        return ca && cb && owner_.MayTouch(ca, cb);
    }
    // Runs before the solver touches this contact, so these are the approach speeds that
    // FindTouches later reports. The note is reset first because Box2D reuses contact memory and
    // the same address can come back for another pair.
    void BeginContact(b2Contact* contact) override {
        ContactNote& note = owner_.notes_[contact];
        note = {};
        note.velocityA = V2(contact->GetFixtureA()->GetBody()->GetLinearVelocity());
        note.velocityB = V2(contact->GetFixtureB()->GetBody()->GetLinearVelocity());
    }
    // Box2D also calls this when it destroys a contact that is still touching, so notes_ keeps no
    // key to a freed contact.
    void EndContact(b2Contact* contact) override { owner_.notes_.erase(contact); }
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
        auto it = owner_.notes_.find(contact);
        if (it == owner_.notes_.end()) return;
        for (int i = 0; i < std::min(impulse->count, 2); ++i) {
            it->second.normalImpulse[i] = std::max(it->second.normalImpulse[i], impulse->normalImpulses[i]);
            it->second.tangentImpulse[i] = impulse->tangentImpulses[i];
        }
    }
    // Called for joints that vanish along with a destroyed body, not for an explicit DestroyJoint.
    // Marking it dirty makes SyncJoint build a new one once it can.
    void SayGoodbye(b2Joint* joint) override {
        // A body went away and took its joints with it.
        for (Joint2D* j : owner_.joints_)
            if (j->joint_ == joint) {
                j->joint_ = nullptr;
                j->dirty_ = true;
            }
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider2D* c = ColliderOf(fixture)) std::erase(c->fixtures_, fixture);
    }

private:
    Physics2DWorld& owner_;
};

Physics2DWorld::Physics2DWorld()
    : callbacks_(std::make_unique<Callbacks>(*this)), world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
    // Box2D keeps these as raw pointers, so callbacks_ has to live as long as the world uses them.
    world_->SetContactListener(callbacks_.get());
    world_->SetContactFilter(callbacks_.get());
    world_->SetDestructionListener(callbacks_.get());
    b2BodyDef ground;
    // A static body without fixtures at the origin. SyncJoint ties a joint to it when there is no
    // usable connected body.
    ground_ = world_->CreateBody(&ground);
}

Physics2DWorld::~Physics2DWorld() {
    // Whatever is still registered forgets its Box2D objects before the world frees them.
    for (Collider2D* c : colliders_) {
        c->body_ = nullptr;
        c->fixtures_.clear();
        c->attachedTo_ = nullptr;
    }
    for (Rigidbody2D* b : bodies_) b->body_ = nullptr;
    for (Joint2D* j : joints_) j->joint_ = nullptr;
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    world_.reset();
}

// ---- registration ----

const Physics2DWorld::Members* Physics2DWorld::MembersOf(const GameObject* object) const {
    auto found = members_.find(object);
    return found != members_.end() ? &found->second : nullptr;
}

void Physics2DWorld::Forget(Collider2D* collider) {
    auto found = members_.find(collider->gameObject());
    if (found == members_.end()) return;
    std::erase(found->second.colliders, collider);
    // Colliders and bodies of an object share one entry, so it goes when both lists are empty.
    // Otherwise the map would keep the address of an object that may be gone.
    if (found->second.colliders.empty() && found->second.bodies.empty()) members_.erase(found);
}

void Physics2DWorld::Forget(Rigidbody2D* body) {
    auto found = members_.find(body->gameObject());
    if (found == members_.end()) return;
    std::erase(found->second.bodies, body);
    if (found->second.colliders.empty() && found->second.bodies.empty()) members_.erase(found);
}

void Physics2DWorld::Register(Collider2D* collider) {
    InsertByCreation(colliders_, collider);
    InsertByCreation(members_[collider->gameObject()].colliders, collider);
    collider->world_ = this;
    Watch(collider->transform());
    // No fixtures are made here; they appear at the next sync, after the bodies, when the collider
    // can tell which body it belongs to.
    MarkForSync(collider);
}

void Physics2DWorld::Unregister(Collider2D* collider) {
    // Has to come before DestroyFixtures, which clears attachedTo_; afterwards the body could no
    // longer be told that it lost mass.
    if (collider->attachedTo_) collider->attachedTo_->MassChanged();
    DestroyFixtures(collider);
    std::erase(colliders_, collider);
    Forget(collider);
    // The pending list holds raw pointers, so a collider leaving the world must be taken off it
    // before the next sync walks it.
    if (collider->syncPending_) std::erase(listedColliders_, collider);
    collider->syncPending_ = false;
    collider->world_ = nullptr;
}

void Physics2DWorld::Register(Rigidbody2D* body) {
    InsertByCreation(bodies_, body);
    InsertByCreation(members_[body->gameObject()].bodies, body);
    body->world_ = this;
    Watch(body->transform());
    // Creates the Box2D body right away, because SyncCollider passes over bodies that have none.
    SyncBody(body);
    // The colliders below it move with it from now on.
    MarkBelow(body->transform());
}

void Physics2DWorld::Unregister(Rigidbody2D* body) {
    std::erase(bodies_, body);
    // Must happen before MarkBelow further down, which lists whatever members_ still holds and
    // would otherwise put this body back on the pending list.
    Forget(body);
    if (body->syncPending_) std::erase(listedBodies_, body);
    body->syncPending_ = false;
    body->world_ = nullptr;
    // The colliders that moved with it stand on their own (or on a body further up) from now on.
    MarkBelow(body->transform());
    if (!body->body_) return;
    // Kept on the component so that SyncBody can start the next Box2D body with the same motion if
    // this one is registered again.
    body->velocity_ = V2(body->body_->GetLinearVelocity());
    body->angularVelocity_ = body->body_->GetAngularVelocity();
    // DestroyBody would free these fixtures anyway, but going through DestroyFixtures also clears
    // the colliders' pointers to them and to the body.
    for (Collider2D* c : colliders_)
        if (c->attachedTo_ == body) DestroyFixtures(c);
    for (Joint2D* j : joints_) {
        // The body may be either end of the joint. It is destroyed by hand and marked dirty, so a
        // later sync can make it anew with whatever bodies are there then.
        if (j->joint_ && (j->madeOwn_ == body->body_ || j->madeConnected_ == body->body_)) {
            world_->DestroyJoint(j->joint_);
            j->joint_ = nullptr;
            j->dirty_ = true;
        }
    }
    world_->DestroyBody(body->body_);
    body->body_ = nullptr;
    body->massDirty_ = true;
}

void Physics2DWorld::Register(Joint2D* joint) {
    InsertByCreation(joints_, joint);
    joint->dirty_ = true;
}

void Physics2DWorld::Unregister(Joint2D* joint) {
    if (joint->joint_) world_->DestroyJoint(joint->joint_);
    joint->joint_ = nullptr;
    joint->dirty_ = true;
    std::erase(joints_, joint);
}

// ---- settings ----

void Physics2DWorld::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    if (!ignoredPairs_.Set(a, b, ignore, "Physics2D.IgnoreCollision")) return;
    // Refilter makes Box2D ask ShouldCollide again at the next step. Doing it for one side is
    // enough, because a contact hangs on both of its fixtures.
    for (b2Fixture* f : a->fixtures_) f->Refilter();
}

bool Physics2DWorld::IsIgnored(const Collider2D* a, const Collider2D* b) const { return ignoredPairs_.Contains(a, b); }

void Physics2DWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    layerCollisions_.Ignore(a, b, ignore);
    for (Collider2D* c : colliders_)
        for (b2Fixture* f : c->fixtures_) f->Refilter();
}

// The one rule for whether two colliders may meet. Box2D's filter, the trigger search and
// IsTouching all use it, so they give the same answer for a pair.
bool Physics2DWorld::MayTouch(const Collider2D* a, const Collider2D* b) const {
    return layerCollisions_.Collides(a->gameObject()->layer(), b->gameObject()->layer()) && !IsIgnored(a, b);
}

Vec2 Physics2DWorld::gravity() const { return V2(world_->GetGravity()); }

void Physics2DWorld::SetGravity(Vec2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        platform::Log::Error("Physics2D.SetGravity needs a finite vector; gravity is not changed.");
        return;
    }
    world_->SetGravity(B2(gravity));
    // Box2D does not move sleeping bodies, so one at rest would not notice the new pull until
    // something else woke it.
    for (Rigidbody2D* b : bodies_)
        if (b->body_) b->body_->SetAwake(true);
}

// False before the first sync and while the body is disabled. A collider whose shapes were too
// thin still counts as in the world, though it has no fixtures.
bool Physics2DWorld::InWorld(const Collider2D* collider) const {
    return collider->body_ && collider->body_->IsEnabled();
}

// ---- keeping Box2D in step with the engine objects ----

void Physics2DWorld::Sync() {
    // Layers are not told when they change: a collider whose object changed layer is refiltered.
    for (Collider2D* c : colliders_)
        if (c->gameObject()->layer() != c->builtLayer_) MarkForSync(c);
    SyncChanged();
}

// Syncing a collider or body that is not listed would change nothing: nothing it reads has
// changed since it was last synced, but for its object's layer, which only contacts use (queries
// test the object's layer itself), so Sync looks at layers before each step.
void Physics2DWorld::SyncChanged() {
    if (!listedBodies_.empty() || !listedColliders_.empty()) {
        // The lists are swapped out before syncing, so anything marked meanwhile lands on the
        // emptied lists and waits for the next sync instead of growing a vector that is being
        // walked.
        TakeListed(syncBodies_, syncColliders_);
        // Bodies, then colliders, each in creation order: Box2D's later steps depend on the order
        // of its changes.
        std::sort(syncBodies_.begin(), syncBodies_.end(), CreatedBefore<Rigidbody2D>);
        std::sort(syncColliders_.begin(), syncColliders_.end(), CreatedBefore<Collider2D>);
        // Bodies go first: a collider below a body computes its local pose from the body's Box2D
        // transform, which must already be up to date.
        for (Rigidbody2D* b : syncBodies_) SyncBody(b);
        for (Collider2D* c : syncColliders_) SyncCollider(c);
        syncBodies_.clear();
        syncColliders_.clear();
    }
    // Mass waits until the colliders are done because it is scaled from the area and centre of the
    // finished fixtures.
    if (massPending_) {
        massPending_ = false;
        for (Rigidbody2D* b : bodies_)
            if (b->massDirty_) ApplyMass(b);
    }
    // Joints have no pending list and are checked at each sync. They come last since they need the
    // Box2D bodies of both ends.
    for (Joint2D* j : joints_) SyncJoint(j);
}

void Physics2DWorld::TakeListed(std::vector<Rigidbody2D*>& bodies, std::vector<Collider2D*>& colliders) {
    // Both vectors must come in empty, or their old content would be put on the pending lists;
    // SyncChanged clears them after use.
    bodies.swap(listedBodies_);
    colliders.swap(listedColliders_);
    // A listed one may have been moved under another parent: watch where it is now.
    for (Rigidbody2D* b : bodies) {
        b->syncPending_ = false;
        Watch(b->transform());
    }
    for (Collider2D* c : colliders) {
        c->syncPending_ = false;
        Watch(c->transform());
    }
}

void Physics2DWorld::MarkForSync(Collider2D* collider) {
    // The flag mirrors membership of the list, which saves a search and keeps an object from being
    // listed twice however often it moves between syncs.
    if (collider->syncPending_) return;
    collider->syncPending_ = true;
    listedColliders_.push_back(collider);
}

void Physics2DWorld::MarkForSync(Rigidbody2D* body) {
    if (body->syncPending_) return;
    body->syncPending_ = true;
    listedBodies_.push_back(body);
}

void Physics2DWorld::TransformChanged(Transform* transform) { MarkBelow(transform); }

void Physics2DWorld::MarkBelow(Transform* transform) {
    if (const Members* members = MembersOf(transform->gameObject())) {
        for (Collider2D* c : members->colliders) MarkForSync(c);
        for (Rigidbody2D* b : members->bodies) MarkForSync(b);
    }
    // Whatever registered below is watched, and so are the transforms above it.
    const TransformWatcher* self = this;
    // A child with another watcher, or none, has nothing of this world below it, so its whole
    // branch is skipped.
    for (Transform* child : transform->children())
        if (child->watcher() == self) MarkBelow(child);
}

void Physics2DWorld::Watch(Transform* transform) {
    // Climbs to the root because moving any ancestor moves this transform too, and MarkBelow
    // descends only through watched children.
    for (Transform* t = transform; t; t = t->parent()) t->SetWatcher(this);
}

void Physics2DWorld::SyncBody(Rigidbody2D* rb) {
    Transform* t = rb->transform();
    Vec2 position = t->position().xy();
    float angle = ZAngle(t->rotation());
    if (!rb->body_) {
        b2BodyDef def;
        def.type = rb->bodyType_ == RigidbodyType2D::Dynamic
                       ? b2_dynamicBody
                       : (rb->bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody : b2_staticBody);
        def.position = B2(position);
        def.angle = angle;
        def.linearVelocity = B2(rb->velocity_);
        def.angularVelocity = rb->angularVelocity_;
        def.linearDamping = rb->drag_;
        def.angularDamping = rb->angularDrag_;
        def.enabled = rb->simulated_;
        rb->body_ = world_->CreateBody(&def);
        // Remembers the pose Box2D was given, so the next sync does not mistake it for a move made
        // by code.
        rb->writtenPosition_ = position;
        rb->writtenAngle_ = angle;
        rb->MassChanged();
        return;
    }
    // Exact comparison works because the stored values were read from this same transform, here or
    // in WriteBack: if nobody moved it, the floats are identical.
    if (!(position == rb->writtenPosition_) || angle != rb->writtenAngle_) {
        // Moved by code since the last step: teleport.
        rb->body_->SetTransform(B2(position), angle);
        // A sleeping body would otherwise hang where it was put, even in mid-air.
        rb->body_->SetAwake(true);
        rb->writtenPosition_ = position;
        rb->writtenAngle_ = angle;
    }
}

void Physics2DWorld::SyncCollider(Collider2D* c) {
    // Takes the nearest usable body from the collider's own object upwards. A disabled body is
    // passed over, so the collider joins one further up or, with none, stands on its own.
    Rigidbody2D* rb = nullptr;
    // Only registered bodies have Box2D bodies.
    for (const Transform* t = c->transform(); t && !rb; t = t->parent())
        if (const Members* members = MembersOf(t->gameObject()))
            for (Rigidbody2D* body : members->bodies)
                if (body->body_ && body->isActiveAndEnabled()) {
                    rb = body;
                    break;
                }

    Transform* t = c->transform();
    Vec2 position = t->position().xy();
    float angle = ZAngle(t->rotation());
    Vec3 scale = t->lossyScale();
    Collider2D::Built want;
    // On the body's own object, or without a body, the local pose stays zero because the Box2D
    // body itself sits at the collider's transform.
    if (rb && rb->gameObject() != c->gameObject()) {
        // World position turned into the body's frame: with the body at (10, 0) turned by 90
        // degrees, a collider at (10, 2) gets the local position (2, 0).
        b2Vec2 local = b2MulT(rb->body_->GetTransform(), B2(position));
        want.position = V2(local);
        want.angle = angle - rb->body_->GetAngle();
    }
    want.scale = {scale.x, scale.y};
    want.trigger = c->isTrigger_;
    want.friction = c->friction_;
    want.bounciness = c->bounciness_;
    want.version = c->shapeVersion_;

    // This refers to the live field, which DestroyFixtures resets, so the comparisons must be
    // finished before anything is torn down.
    const Collider2D::Built& had = c->built_;
    // The local pose is recomputed from rounded world values after a step. Compared exactly, tiny
    // differences would rebuild the fixtures again and again and drop their contacts each time.
    bool poseMoved = (want.position - had.position).Magnitude() > kPoseTolerance ||
                     std::fabs(want.angle - had.angle) > kPoseTolerance;
    bool same = !poseMoved && want.scale == had.scale && want.trigger == had.trigger &&
                want.friction == had.friction && want.bounciness == had.bounciness && want.version == had.version;
    bool sameBody = rb ? (c->attachedTo_ == rb && c->body_ == rb->body_) : c->ownsBody_;
    if (!same || !sameBody) {
        // Saved because DestroyFixtures clears it. The old body loses this collider's area and the
        // new one gains it, so both need their mass worked out again.
        Rigidbody2D* before = c->attachedTo_;
        DestroyFixtures(c);
        if (before) before->MassChanged();
        if (rb) {
            c->body_ = rb->body_;
            c->attachedTo_ = rb;
            rb->MassChanged();
        } else {
            // A b2BodyDef is static by default, so a collider without a Rigidbody2D becomes a
            // fixed obstacle on a body of its own.
            b2BodyDef def;
            def.position = B2(position);
            def.angle = angle;
            c->body_ = world_->CreateBody(&def);
            c->ownsBody_ = true;
        }
        // Belongs between the two calls: DestroyFixtures has just blanked built_, and
        // BuildFixtures reads the pose and scale from it.
        c->built_ = want;
        BuildFixtures(c, c->body_);
        c->builtLayer_ = c->gameObject()->layer();
    } else if (!rb) {
        // A lone collider that just moved keeps its fixtures; moving its own static body is
        // enough.
        b2Vec2 at = c->body_->GetPosition();
        if (at.x != position.x || at.y != position.y || c->body_->GetAngle() != angle) c->body_->SetTransform(B2(position), angle);
    }
    if (c->gameObject()->layer() != c->builtLayer_) {
        for (b2Fixture* f : c->fixtures_) f->Refilter();
        c->builtLayer_ = c->gameObject()->layer();
    }
}

void Physics2DWorld::BuildFixtures(Collider2D* c, b2Body* body) {
    const Collider2D::Built& pose = c->built_;
    float cs = std::cos(pose.angle), sn = std::sin(pose.angle);
    // Scales, then turns, then shifts. With scale (2, 1), a 90 degree turn and position (3, 0),
    // the point (1, 0) becomes (2, 0), then (0, 2), then (3, 2).
    auto place = [&](Vec2 p) {
        Vec2 scaled{p.x * pose.scale.x, p.y * pose.scale.y};
        return b2Vec2{cs * scaled.x - sn * scaled.y + pose.position.x, sn * scaled.x + cs * scaled.y + pose.position.y};
    };
    std::vector<ColliderShape2D> shapes;
    c->LocalShapes(shapes);
    bool skipped = false;
    for (const ColliderShape2D& s : shapes) {
        b2FixtureDef def;
        // Density 1 makes a fixture's mass equal its area; ApplyMass later scales the total to the
        // mass that was asked for.
        def.density = 1;
        def.friction = c->friction_;
        def.restitution = c->bounciness_;
        def.isSensor = c->isTrigger_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(c);
        if (s.circle) {
            b2CircleShape circle;
            circle.m_p = place(s.center);
            // A Box2D circle cannot be an ellipse, so the larger scale decides: radius 0.5 under
            // scale (2, -3) becomes 1.5.
            circle.m_radius = s.radius * std::max(std::fabs(pose.scale.x), std::fabs(pose.scale.y));
            if (circle.m_radius < kMinCircleRadius) {
                skipped = true;
                continue;
            }
            def.shape = &circle;
            // Box2D copies the shape, so the local variable may go out of scope afterwards.
            c->fixtures_.push_back(body->CreateFixture(&def));
            continue;
        }
        // Box2D welds corners closer than half a slop and needs a real area; thinner pieces would turn into a unit box.
        std::vector<b2Vec2> corners;
        for (Vec2 p : s.points) {
            b2Vec2 q = place(p);
            bool close = false;
            // Compares with a whole slop, so no two corners that are kept lie close enough for
            // Box2D to weld them.
            for (const b2Vec2& k : corners) close = close || (q - k).LengthSquared() < b2_linearSlop * b2_linearSlop;
            if (!close) corners.push_back(q);
        }
        float area = 0, perimeter = 0;
        for (size_t i = 0; i < corners.size(); ++i) {
            const b2Vec2& a = corners[i];
            const b2Vec2& b = corners[(i + 1) % corners.size()];
            area += a.x * b.y - b.x * a.y;
            perimeter += (b - a).Length();
        }
        area = std::fabs(area) * 0.5f;
        // A long strip has a perimeter of about twice its length, so this bounds its thickness by
        // the slop. At slop 0.005 a 1 by 0.004 strip has area 0.004 against a limit of 0.00502 and
        // is skipped; at 1 by 0.01 it is 0.01 against 0.00505 and stays.
        if (corners.size() < 3 || corners.size() > b2_maxPolygonVertices || area < b2_linearSlop * perimeter * 0.5f) {
            skipped = true;
            continue;
        }
        b2PolygonShape polygon;
        // Set builds the convex hull itself, so a negative scale that reverses the corner order
        // does no harm; the area above drops its sign for the same reason.
        polygon.Set(corners.data(), static_cast<int32>(corners.size()));
        def.shape = &polygon;
        c->fixtures_.push_back(body->CreateFixture(&def));
    }
    if (skipped && !c->warnedShape_) {
        c->warnedShape_ = true;
        platform::Log::Warning("2D collider on '" + c->name() +
                               "': a part of its shape is thinner than 0.005 units and takes no part in contacts, "
                               "triggers or casts.");
    }
}

void Physics2DWorld::DestroyFixtures(Collider2D* c) {
    if (c->body_) {
        // Box2D does not call SayGoodbye for fixtures destroyed one by one, so fixtures_ does not
        // change under this loop.
        for (b2Fixture* f : c->fixtures_) c->body_->DestroyFixture(f);
        if (c->ownsBody_) world_->DestroyBody(c->body_);
    }
    c->fixtures_.clear();
    // With the body and ownership cleared, SyncCollider finds no matching body and builds the
    // collider afresh.
    c->body_ = nullptr;
    c->ownsBody_ = false;
    c->attachedTo_ = nullptr;
    c->built_ = {};
}

void Physics2DWorld::ApplyMass(Rigidbody2D* rb) {
    rb->massDirty_ = false;
    if (!rb->body_ || rb->bodyType_ != RigidbodyType2D::Dynamic) return;
    // Goes back to the masses of the fixtures first; otherwise the ratio would be applied to
    // values an earlier call had already scaled. A 2 by 3 box weighs 6, so mass_ 12 gives a ratio
    // of 2.
    rb->body_->ResetMassData();
    b2MassData data;
    rb->body_->GetMassData(&data);
    if (data.mass > 0) {
        // Fixtures have density 1, so scaling by mass / area keeps the inertia's shape.
        float ratio = rb->mass_ / data.mass;
        data.I *= ratio;
        data.mass = rb->mass_;
    } else {
        // Without fixtures there is no area to scale: the mass sits at the body's origin, and with
        // zero inertia Box2D lets no torque turn it.
        data.mass = rb->mass_;
        data.center.SetZero();
        data.I = 0;
    }
    rb->body_->SetMassData(&data);
}

void Physics2DWorld::SyncJoint(Joint2D* j) {
    Rigidbody2D* ownBody = j->attachedRigidbody();
    if (!ownBody || !ownBody->body_) {
        if (j->joint_) {
            world_->DestroyJoint(j->joint_);
            j->joint_ = nullptr;
        }
        // SyncJoint runs at each sync, so the flag keeps the log to one message per joint.
        if (!j->warnedNoBody_) {
            j->warnedNoBody_ = true;
            platform::Log::Error("Joint2D on '" + j->name() +
                                 "' needs an enabled Rigidbody2D on its own object; the joint does nothing until it has one.");
        }
        return;
    }
    Rigidbody2D* other = j->connectedBody_.get();
    if (other == ownBody) {
        if (!j->warnedNoBody_) {
            j->warnedNoBody_ = true;
            platform::Log::Error("Joint2D on '" + j->name() + "' is connected to its own body; it does nothing.");
        }
        return;
    }
    b2Body* own = ownBody->body_;
    b2Body* connected = other && other->body_ ? other->body_ : ground_;
    // Box2D cannot move a joint to other bodies or rebuild it from changed settings, so it is
    // destroyed and made again.
    if (j->joint_ && (j->dirty_ || j->madeOwn_ != own || j->madeConnected_ != connected)) {
        world_->DestroyJoint(j->joint_);
        j->joint_ = nullptr;
    }
    if (j->joint_) return;
    b2Joint* made = j->Create(*world_, connected, own);
    made->GetUserData().pointer = reinterpret_cast<uintptr_t>(j);
    j->joint_ = made;
    j->madeOwn_ = own;
    j->madeConnected_ = connected;
    j->dirty_ = false;
    own->SetAwake(true);
}

void Physics2DWorld::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->body_ || !rb->simulated_ || rb->bodyType_ == RigidbodyType2D::Static) continue;
        Transform* t = rb->transform();
        b2Vec2 p = rb->body_->GetPosition();
        float angle = rb->body_->GetAngle();
        // Box2D knows nothing of z, so the transform's own z is passed through. Nothing is written
        // for a body that stayed put, which spares the transform a change notice.
        if (p.x != rb->writtenPosition_.x || p.y != rb->writtenPosition_.y) t->SetPosition({p.x, p.y, t->position().z});
        // A body that did not turn keeps its authored rotation exactly.
        if (std::fabs(angle - rb->writtenAngle_) > 1e-6f) t->SetRotation(Quat::Euler(0, 0, angle * Mathf::Rad2Deg));
        // Reads the pose back instead of storing Box2D's numbers: going through parent transforms
        // can round them, and SyncBody's exact comparison would then take the difference for a
        // teleport.
        rb->writtenPosition_ = t->position().xy();
        rb->writtenAngle_ = ZAngle(t->rotation());
    }
}

// ---- the step ----

void Physics2DWorld::OnFixedStep(float dt) {
    // touching_ is part of the test so that pairs from the last step still get their exit report
    // after everything has been unregistered.
    if (dt <= 0 || (colliders_.empty() && bodies_.empty() && joints_.empty() && touching_.empty())) return;
    Sync();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    WriteBack();
    // A stepped body's colliders on other objects hold their pose relative to it; a turn below
    // what WriteBack writes moves no transform, so they are listed here.
    for (Rigidbody2D* rb : bodies_)
        if (rb->body_ && rb->simulated_ && rb->bodyType_ != RigidbodyType2D::Static) MarkBelow(rb->transform());

    // Comes after WriteBack, so behaviours called from here read transforms that already show this
    // step's result.
    ReportStep();
}

// ---- queries ----

std::vector<Collider2D*> Physics2DWorld::OverlapPointAll(Vec2 point, int layerMask) {
    std::vector<Collider2D*> found;
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        platform::Log::Error("Physics2D.OverlapPoint: the point must be finite; nothing is found.");
        return found;
    }
    // Picks up moves made by code since the last step, so the answer fits what the caller sees
    // now.
    SyncChanged();
    for (Collider2D* c : colliders_) {
        // The mask has one bit per layer: layer 3 tests bit 8, so a mask of 9 lets layers 0 and 3
        // through.
        if ((layerMask & (1 << c->gameObject()->layer())) == 0 || (c->isTrigger_ && !queriesHitTriggers)) continue;
        if (InWorld(c) && c->OverlapPoint(point)) found.push_back(c);
    }
    return found;
}

std::vector<Collider2D*> Physics2DWorld::OverlapBoxAll(Vec2 point, Vec2 size, int layerMask) {
    std::vector<Collider2D*> found;
    // Written as !(size >= 0) so that NaN, which fails every such comparison, is refused along
    // with negative sizes.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !(size.x >= 0) || !(size.y >= 0) ||
        !std::isfinite(size.x) || !std::isfinite(size.y)) {
        platform::Log::Error("Physics2D.OverlapBox: the centre must be finite and the size 0 or more; nothing is found.");
        return found;
    }
    SyncChanged();
    Vec2 h = size * 0.5f;
    WorldShape box;
    // Gap reads corners, count and radius but not normals, so those are left unset.
    box.count = 4;
    box.v[0] = {point.x - h.x, point.y - h.y};
    box.v[1] = {point.x + h.x, point.y - h.y};
    box.v[2] = {point.x + h.x, point.y + h.y};
    box.v[3] = {point.x - h.x, point.y + h.y};
    // Only colliders with fixtures can touch the box: Box2D's tree names those near it, and each is
    // tested as before, in creation order.
    b2AABB near;
    near.lowerBound = {point.x - h.x - kQueryReach, point.y - h.y - kQueryReach};
    near.upperBound = {point.x + h.x + kQueryReach, point.y + h.y + kQueryReach};
    candidates_.clear();
    FixtureGather gather(candidates_);
    world_->QueryAABB(&gather, near);
    // Puts repeated entries of one collider next to each other, which std::unique needs in order
    // to drop them.
    std::sort(candidates_.begin(), candidates_.end(), CreatedBefore<Collider2D>);
    candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
    for (Collider2D* c : candidates_) {
        if ((layerMask & (1 << c->gameObject()->layer())) == 0 || (c->isTrigger_ && !queriesHitTriggers)) continue;
        if (!InWorld(c)) continue;
        Bounds b = c->bounds();
        if (b.max().x < point.x - h.x || b.min().x > point.x + h.x || b.max().y < point.y - h.y ||
            b.min().y > point.y + h.y)
            continue;
        for (b2Fixture* f : c->fixtures_) {
            if (Gap(box, ShapeOf(f)) > kTouchGap) continue;
            found.push_back(c);
            break;
        }
    }
    return found;
}

std::vector<RaycastHit2D> Physics2DWorld::CastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                  int layerMask, const char* operation) {
    std::vector<RaycastHit2D> hits;
    auto fail = [&](const char* why) {
        platform::Log::Error(std::string("Physics2D.") + operation + ": " + why + "; nothing is cast.");
        return hits;
    };
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(direction.x) ||
        !std::isfinite(direction.y))
        return fail("origin and direction must be finite");
    // Infinity is allowed here, for an unlimited cast, while NaN is refused.
    if (!(distance >= 0)) return fail("the distance must be 0 or more");
    if (!(radius >= 0) || !std::isfinite(radius)) return fail("the radius must be 0 or more");
    SyncChanged();

    // With next to no direction or distance nothing travels; d is zero and just colliders already
    // under the start are found.
    bool pointTest = direction.SqrMagnitude() < 1e-12f || distance == 0;
    Vec2 d = pointTest ? Vec2{} : direction / direction.Magnitude();
    WorldShape probe;
    probe.v[0] = B2(origin);
    probe.count = 1;
    probe.radius = radius;
    for (Collider2D* c : colliders_) {
        if ((layerMask & (1 << c->gameObject()->layer())) == 0 || (c->isTrigger_ && !queriesHitTriggers)) continue;
        if (!InWorld(c)) continue;
        RaycastHit2D hit;
        hit.collider = c;

        // Starting inside (or, for a circle, overlapping) reports the collider at distance 0.
        bool startsInside = c->OverlapPoint(origin);
        b2Vec2 nearest = B2(origin);
        if (!startsInside && radius > 0) {
            for (b2Fixture* f : c->fixtures_) {
                b2Vec2 onCircle, onShape;
                if (Gap(probe, ShapeOf(f), &onCircle, &onShape) <= kTouchGap) {
                    startsInside = true;
                    nearest = onShape;
                    break;
                }
            }
        }
        if (startsInside) {
            hit.point = V2(nearest);
            Vec2 away = origin - hit.point;
            // A start inside the shape leaves no direction from the surface, so the normal faces
            // back along the cast; a point test gets a zero normal. A circle overlapping from
            // outside gets the direction from the nearest point to its centre.
            hit.normal = away.SqrMagnitude() > 1e-12f ? away.Normalized() : -d;
            hit.centroid = origin;
            hits.push_back(hit);
            continue;
        }
        if (pointTest) continue;

        // Keep the far end of each ray near the collider so Box2D's fraction stays precise.
        Bounds b = c->bounds();
        // An upper limit for a hit on this collider: centre 6 away, extents (3, 4) and radius 0.5
        // give 6 + 5 + 0.5 + 1 = 12.5. It also turns an infinite distance into a finite end point.
        float reach = (b.center.xy() - origin).Magnitude() + b.extents.xy().Magnitude() + radius + 1.0f;
        float length = std::min(distance, reach);
        bool found = false;
        float best = 0;
        Vec2 bestNormal;
        for (b2Fixture* f : c->fixtures_) {
            float t = 0;
            Vec2 normal;
            if (radius > 0) {
                // SweepCircle knows no maximum, so hits beyond the length are dropped here; the
                // Box2D ray is limited by its end point.
                if (!SweepCircle(ShapeOf(f), radius, origin, d, t, normal) || t > length) continue;
            } else {
                b2RayCastInput input;
                input.p1 = B2(origin);
                input.p2 = B2(origin + d * length);
                input.maxFraction = 1;
                b2RayCastOutput output;
                if (!f->RayCast(&output, input, 0)) continue;
                t = output.fraction * length;
                normal = V2(output.normal);
            }
            // A collider yields one hit, from whichever of its fixtures is struck first.
            if (!found || t < best) {
                best = t;
                bestNormal = normal;
                found = true;
            }
        }
        if (!found) continue;
        hit.distance = best;
        // A fraction of an unlimited cast has no meaning and is given as 0.
        hit.fraction = std::isfinite(distance) && distance > 0 ? best / distance : 0.0f;
        hit.centroid = origin + d * best;
        hit.normal = bestNormal;
        // Steps from the circle's centre back to the surface: centre (4, 0), normal (-1, 0) and
        // radius 1 give (5, 0). For a ray the two points coincide.
        hit.point = hit.centroid - bestNormal * radius;
        hits.push_back(hit);
    }
    // Hits at equal distance, such as several at 0, keep the order of colliders_.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics2DWorld::IsTouching(const Collider2D* a, const Collider2D* b) {
    if (!a || !b) {
        platform::Log::Error("Physics2D.IsTouching needs two colliders; the answer is false.");
        return false;
    }
    SyncChanged();
    if (a == b || !InWorld(a) || !InWorld(b) || !MayTouch(a, b)) return false;
    // The list covers the whole body, including its other colliders, so the pair is matched in
    // both orders.
    for (b2ContactEdge* edge = a->body_->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (!contact->IsTouching()) continue;
        Collider2D* ca = ColliderOf(contact->GetFixtureA());
        Collider2D* cb = ColliderOf(contact->GetFixtureB());
        if ((ca == a && cb == b) || (ca == b && cb == a)) return true;
    }
    // Box2D makes no contact unless one body is dynamic, and the list is as old as the last step,
    // so the present shapes are measured too. The slop is wider than kTouchGap: a gap of 0.003
    // counts as touching here but not in OverlapBoxAll.
    for (b2Fixture* fa : a->fixtures_) {
        WorldShape sa = ShapeOf(fa);
        for (b2Fixture* fb : b->fixtures_)
            if (Gap(sa, ShapeOf(fb)) <= b2_linearSlop) return true;
    }
    return false;
}

}  // namespace engine
