/*
 * Turns the state Box2D is left in after a step into enter, stay and exit calls on behaviours.
 * ReportStep sets the last step's pair map aside, fills a new one with solid contacts and then
 * with trigger overlaps, and compares the two; the comparison calls back into Report with a pair
 * and its phase. Both finders key a pair by its two instance ids, smaller first, so the key is the
 * same whichever collider is met first. FindTriggers must run second because it skips keys that
 * are already in the map.
 */
#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DShapes.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"

// What a step tells the behaviours: the touching solid pairs Box2D found, the trigger overlaps
// found here, and their changes since the step before.
namespace engine {

using namespace shapes2d;

void Physics2DWorld::ReportStep() {
    std::map<PairKey, Touch> before;
    before.swap(touching_);
    // Built in place: nothing a hook does reaches the list while it is reported.
    touching_ = FindTouches();
    FindTriggers(touching_);
    ReportTouchChanges<Phase>(before, touching_, [this](const Touch& touch, Phase phase) { Report(touch, phase); });
}

std::map<Physics2DWorld::PairKey, Physics2DWorld::Touch> Physics2DWorld::FindTouches() {
    std::map<PairKey, Touch> touches;
    // Box2D keeps one contact per pair of fixtures, so colliders built from several fixtures can
    // turn up here repeatedly; their points gather in a single Touch.
    for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) continue;
        Collider2D* ca = ColliderOf(fa);
        Collider2D* cb = ColliderOf(fb);
        if (!ca || !cb || ca == cb) continue;
        // With ids 12 for A and 7 for B the key is {7, 12} and aIsLow is false. std::minmax
        // returns references, so the result is copied into a PairKey at once instead of being held
        // with auto.
        PairKey key = std::minmax(ca->GetInstanceID(), cb->GetInstanceID());
        bool aIsLow = ca->GetInstanceID() == key.first;
        auto [it, added] = touches.try_emplace(key);
        Touch& t = it->second;
        auto note = notes_.find(contact);
        if (added) {
            t.low = aIsLow ? ca : cb;
            t.high = aIsLow ? cb : ca;
            t.lowBody = t.low->attachedTo_;
            t.highBody = t.high->attachedTo_;
            // The note was taken when the contact began, before the solver changed the velocities;
            // the body's present velocity already includes the bounce and serves as a fallback.
            Vec2 va = note != notes_.end() ? note->second.velocityA : V2(fa->GetBody()->GetLinearVelocity());
            Vec2 vb = note != notes_.end() ? note->second.velocityB : V2(fb->GetBody()->GetLinearVelocity());
            t.lowVelocity = aIsLow ? va : vb;
            t.highVelocity = aIsLow ? vb : va;
        }
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        int count = contact->GetManifold()->pointCount;
        for (int i = 0; i < count && i < 2; ++i) {
            ContactPoint2D point;
            point.point = V2(manifold.points[i]);
            // Box2D's normal runs from fixture A to B; ours points at the low collider.
            point.normal = aIsLow ? -V2(manifold.normal) : V2(manifold.normal);
            point.separation = manifold.separations[i];
            if (note != notes_.end()) {
                point.normalImpulse = note->second.normalImpulse[i];
                point.tangentImpulse = note->second.tangentImpulse[i];
            }
            t.contact.push_back(point);
        }
    }
    // Separation is negative where shapes overlap, so ascending order puts the deepest point
    // first: -0.02, -0.005, 0.001.
    for (auto& [key, t] : touches)
        std::stable_sort(t.contact.begin(), t.contact.end(),
                         [](const ContactPoint2D& a, const ContactPoint2D& b) { return a.separation < b.separation; });
    return touches;
}

Bounds Physics2DWorld::BroadBounds(const Collider2D& collider) {
    // Box2D keeps a box around every fixture, a little larger than the shape: enough to skip far
    // pairs, and far cheaper than walking the shape through its transforms each step.
    if (collider.fixtures_.empty()) return collider.bounds();
    // Circles and polygons have a single child, hence index 0. The box exists only while the body
    // is enabled, which is why FindTriggers tests InWorld before asking for it.
    b2AABB box = collider.fixtures_.front()->GetAABB(0);
    for (size_t i = 1; i < collider.fixtures_.size(); ++i) box.Combine(collider.fixtures_[i]->GetAABB(0));
    const Vec3 min{box.lowerBound.x, box.lowerBound.y, 0}, max{box.upperBound.x, box.upperBound.y, 0};
    return Bounds((min + max) * 0.5f, max - min);
}

void Physics2DWorld::FindTriggers(std::map<PairKey, Touch>& touches) {
    auto moves = [](const Collider2D* c) {
        return c->attachedTo_ && c->attachedTo_->bodyType_ != RigidbodyType2D::Static && c->attachedTo_->simulated_;
    };
    // Only pairs with a collider on a moving body count: a world without one has none.
    if (std::none_of(bodies_.begin(), bodies_.end(), [](const Rigidbody2D* b) {
            return b->bodyType_ != RigidbodyType2D::Static && b->simulated_;
        }))
        return;
    // Kept between steps for their storage.
    std::vector<Collider2D*>& live = triggerLive_;
    // Runs parallel to live: bounds[i] belongs to live[i], so both are cleared and filled
    // together.
    std::vector<Bounds>& bounds = triggerBounds_;
    live.clear();
    bounds.clear();
    for (Collider2D* c : colliders_)
        if (InWorld(c)) {
            live.push_back(c);
            bounds.push_back(BroadBounds(*c));
        }
    // The outer collider must be on a moving body, the inner one can be anything. A pair in which
    // both move is met twice, and the key test drops the second meeting once the first has entered
    // it.
    for (size_t i = 0; i < live.size(); ++i) {
        Collider2D* m = live[i];
        if (!moves(m)) continue;
        for (size_t k = 0; k < live.size(); ++k) {
            Collider2D* o = live[k];
            if (o == m || (o->attachedTo_ && o->attachedTo_ == m->attachedTo_)) continue;
            if (!m->isTrigger_ && !o->isTrigger_) continue;
            PairKey key = std::minmax(m->GetInstanceID(), o->GetInstanceID());
            if (touches.count(key) || !MayTouch(m, o)) continue;
            Bounds a = bounds[i], b = bounds[k];
            if (a.max().x < b.min().x || b.max().x < a.min().x || a.max().y < b.min().y || b.max().y < a.min().y) continue;
            bool overlap = false;
            for (b2Fixture* fa : m->fixtures_) {
                WorldShape sa = ShapeOf(fa);
                for (b2Fixture* fb : o->fixtures_)
                    if (Gap(sa, ShapeOf(fb)) <= kTouchGap) overlap = true;
                if (overlap) break;
            }
            if (!overlap) continue;
            // A trigger pair carries no contact points, just the colliders, their bodies and the
            // flag.
            Touch t;
            bool mIsLow = m->GetInstanceID() == key.first;
            t.low = mIsLow ? m : o;
            t.high = mIsLow ? o : m;
            t.lowBody = t.low->attachedTo_;
            t.highBody = t.high->attachedTo_;
            t.trigger = true;
            touches.emplace(key, t);
        }
    }
}

// ---- reports ----

void Physics2DWorld::Report(const Touch& touch, Phase phase) {
    static const TouchHooks<Collider2D, Collision2D> hooks = {
        {{"OnTriggerEnter2D", &Behaviour::OnTriggerEnter2D},
         {"OnTriggerStay2D", &Behaviour::OnTriggerStay2D},
         {"OnTriggerExit2D", &Behaviour::OnTriggerExit2D}},
        {{"OnCollisionEnter2D", &Behaviour::OnCollisionEnter2D},
         {"OnCollisionStay2D", &Behaviour::OnCollisionStay2D},
         {"OnCollisionExit2D", &Behaviour::OnCollisionExit2D}},
    };
    // Builds the event as one side sees it: collider is the other party and otherCollider is the
    // receiver itself.
    auto makeCollision = [&](Collider2D* self, Rigidbody2D* selfBody, Collider2D* other, Rigidbody2D* otherBody,
                             bool selfIsLow) {
        Collision2D collision;
        collision.collider = other;
        collision.rigidbody = otherBody;
        collision.otherCollider = self;
        collision.otherRigidbody = selfBody;
        // An ended touch has no current contact to describe, so the velocities are read from the
        // bodies now, a missing body counts as standing still, and contacts stays empty.
        if (phase == Phase::Exit) {
            Vec2 mine = selfBody ? selfBody->velocity() : Vec2{};
            Vec2 theirs = otherBody ? otherBody->velocity() : Vec2{};
            collision.relativeVelocity = theirs - mine;
        } else {
            // Velocity of the other relative to self: with low at (3, 0) and high at (-1, 0), low
            // is told (-4, 0) and high (4, 0). The stored normals point at low, so they are
            // flipped for high.
            collision.relativeVelocity =
                selfIsLow ? touch.highVelocity - touch.lowVelocity : touch.lowVelocity - touch.highVelocity;
            collision.contacts = touch.contact;
            if (!selfIsLow)
                for (ContactPoint2D& p : collision.contacts) p.normal = -p.normal;
        }
        return collision;
    };
    ReportTouch<Collision2D>(touch, phase, hooks, makeCollision);
}

}  // namespace engine
