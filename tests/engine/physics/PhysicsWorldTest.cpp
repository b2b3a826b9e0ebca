/*
 * Checks the physics queries against a simple reference that loops over all colliders. The fixture
 * fills an Engine with random colliders, BruteForce computes the expected answers from the same
 * PhysicsWorld, and CompareQueries sends identical random queries through both. The test repeats
 * this after building, moving, disabling and destroying, and re-enabling, so outdated entries in
 * the world's search structure would show up as differences. All random choices come from one
 * seeded generator, so a run can be repeated but any added draw changes what follows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

// The queries as a plain loop over every collider in creation order: what the tree must match.
struct BruteForce {
    const PhysicsWorld& world;

    // UseGlobal defers to the flag on the world, which the test switches between phases.
    bool SeesTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && world.queriesHitTriggers);
    }
    bool Passes(const Collider* c, int mask, QueryTriggerInteraction q) const {
        return (mask & (1 << c->gameObject()->layer())) != 0 && (!c->isTrigger() || SeesTriggers(q));
    }
    // Serves as a ray cast when the radius is 0 and as a sphere cast otherwise. It expects a
    // direction that is not zero, because it divides by its length.
    std::vector<RaycastHit> Cast(Vec3 origin, Vec3 direction, float radius, float maxDistance, int mask,
                                 QueryTriggerInteraction q) const {
        Vec3 d = direction / direction.Magnitude();
        std::vector<RaycastHit> hits;
        for (Collider* c : world.colliders()) {
            if (!Passes(c, mask, q)) continue;
            Bounds b = c->bounds();
            // A sphere can touch a box while its centre is still one radius away. Growing the
            // bounds by the radius keeps this quick test from dropping a real hit.
            b.extents += Vec3{radius, radius, radius};
            if (!geometry::RayMeetsBounds(b, origin, d, maxDistance)) continue;
            geometry::CastHit h;
            if (c->Cast(origin, d, radius, maxDistance, h) != geometry::CastResult::Hit) continue;
            RaycastHit hit;
            hit.point = h.point;
            hit.normal = h.normal;
            hit.distance = h.distance;
            hit.collider = c;
            hits.push_back(hit);
        }
        // The hits were gathered in creation order, and a stable sort keeps that order among equal
        // distances. A plain sort could swap the ties and make the reference itself unreliable.
        std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
        return hits;
    }
    std::vector<Collider*> Overlap(Vec3 center, Vec3 half, int mask, QueryTriggerInteraction q) const {
        geometry::Obb box;
        box.center = center;
        box.half = half;
        geometry::ConvexShape query = geometry::ConvexShape::Box(box);
        // Bounds takes the full size, while the query is given as half sizes.
        Bounds queryBounds(center, half * 2.0f);
        std::vector<Collider*> found;
        for (Collider* c : world.colliders()) {
            if (!Passes(c, mask, q) || !c->bounds().Intersects(queryBounds)) continue;
            std::vector<geometry::ConvexShape> shapes;
            c->AppendWorldShapes(shapes);
            for (auto& s : shapes)
                if (s.bounds().Intersects(queryBounds) && geometry::Overlap(query, s)) {
                    found.push_back(c);
                    // A collider may consist of several shapes but must be listed once, so the
                    // first match ends the loop.
                    break;
                }
        }
        return found;
    }
};

// Compares floats exactly, without a tolerance. A change in the order of the arithmetic on either
// side can therefore fail the test even when both results are good.
void ExpectSameHit(const RaycastHit& a, const RaycastHit& b) {
    EXPECT_EQ(a.collider, b.collider);
    EXPECT_EQ(a.distance, b.distance);
    EXPECT_EQ(a.point, b.point);
    EXPECT_EQ(a.normal, b.normal);
}

// The spot where twelve identical boxes are stacked and at which every tenth query is aimed.
const Vec3 kTwins{0, 0, 10};

class PhysicsWorldTest : public ::testing::Test {
protected:
    Engine engine;
    std::mt19937 rng{20261227};

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // Heights use only a quarter of the range, for example 10 instead of 40. The flatter field is
    // denser, so more random queries meet something.
    Vec3 Point(float range) { return {Uniform(-range, range), Uniform(-range / 4, range / 4), Uniform(-range, range)}; }
    Vec3 Direction() {
        switch (Pick(6)) {
            case 0: return {0, 0, 1};  // along an axis: parallel slabs
            case 1: return {0, -1, 0};
            // Draws again until the vector is longer than 0.1, because a nearly zero direction
            // cannot be normalised well. The result is left at its random length, so the queries
            // must normalise it themselves.
            default:
                for (;;) {
                    Vec3 d{Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};
                    if (d.SqrMagnitude() > 0.01f) return d;
                }
        }
    }
    // Relies on the three modes having the values 0 to 2.
    QueryTriggerInteraction TriggerMode() { return static_cast<QueryTriggerInteraction>(Pick(3)); }
    int Mask() {
        // The colliders are spread over layers 0, 2, 5 and 8, so the last two masks select one and
        // two of these four groups.
        const int masks[] = {Physics::AllLayers, Physics::DefaultRaycastLayers, 1 << 5, (1 << 0) | (1 << 8)};
        return masks[Pick(4)];
    }

    // Adds one collider of random kind, pose and layer. The position is local to the parent, so
    // children of the group follow it when it moves; one in four also gets an uneven scale.
    Collider* AddCollider(Transform* parent) {
        GameObject* go = GameObject::Create("c", parent);
        go->transform()->SetLocalPosition(Point(30));
        go->transform()->SetRotation(Quat::Euler({Uniform(0, 360), Uniform(0, 360), Uniform(0, 360)}));
        if (Pick(4) == 0) go->transform()->SetLocalScale({Uniform(0.5f, 2), Uniform(0.5f, 2), Uniform(0.5f, 2)});
        const int layers[] = {0, 2, 5, 8};
        go->SetLayer(layers[Pick(4)]);
        Collider* c = nullptr;
        switch (Pick(4)) {
            case 0: {
                auto* box = go->AddComponent<BoxCollider>();
                box->SetSize({Uniform(0.1f, 3), Uniform(0.1f, 3), Uniform(0.1f, 3)});
                c = box;
                break;
            }
            case 1: {
                auto* sphere = go->AddComponent<SphereCollider>();
                sphere->SetRadius(Uniform(0.1f, 2));
                c = sphere;
                break;
            }
            case 2: {
                auto* capsule = go->AddComponent<CapsuleCollider>();
                capsule->SetRadius(Uniform(0.1f, 1));
                capsule->SetHeight(Uniform(0.5f, 4));
                capsule->SetDirection(Pick(3));
                c = capsule;
                break;
            }
            default: {
                auto* mesh = go->AddComponent<MeshCollider>();
                // Four corners and four triangles form a closed tetrahedron.
                mesh->SetMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}}, {0, 1, 2, 0, 1, 3, 0, 2, 3, 1, 2, 3});
                c = mesh;
                break;
            }
        }
        c->SetIsTrigger(Pick(5) == 0);
        return c;
    }

    void CompareQueries(const char* phase) {
        SCOPED_TRACE(phase);
        const PhysicsWorld& world = engine.Module<PhysicsWorld>();
        BruteForce brute{world};
        int hits = 0, overlaps = 0;
        for (int i = 0; i < 300; ++i) {
            Vec3 origin = Point(40), direction = Direction();
            if (i % 10 == 0) direction = kTwins - origin;  // equal distances, to be broken by creation order
            float maxDistance = Pick(3) == 0 ? Mathf::Infinity : Uniform(0, 80);
            float radius = Pick(2) == 0 ? 0.0f : Uniform(0.05f, 1.5f);
            int mask = Mask();
            QueryTriggerInteraction q = TriggerMode();

            std::vector<RaycastHit> expected = brute.Cast(origin, direction, 0, maxDistance, mask, q);
            std::vector<RaycastHit> all = Physics::RaycastAll(origin, direction, maxDistance, mask, q);
            // The sizes must agree before the loop below indexes both lists, so a mismatch leaves
            // the function here.
            ASSERT_EQ(all.size(), expected.size()) << "ray " << i;
            for (size_t k = 0; k < all.size(); ++k) ExpectSameHit(all[k], expected[k]);
            RaycastHit nearest;
            ASSERT_EQ(Physics::Raycast(origin, direction, nearest, maxDistance, mask, q), !expected.empty()) << i;
            if (!expected.empty()) ExpectSameHit(nearest, expected.front());

            std::vector<RaycastHit> swept = brute.Cast(origin, direction, radius, maxDistance, mask, q);
            RaycastHit sphere;
            ASSERT_EQ(Physics::SphereCast(origin, radius, direction, sphere, maxDistance, mask, q), !swept.empty()) << i;
            if (!swept.empty()) ExpectSameHit(sphere, swept.front());

            Vec3 half{Uniform(0, 6), Uniform(0, 6), Uniform(0, 6)};
            std::vector<Collider*> inBox = brute.Overlap(origin, half, mask, q);
            EXPECT_EQ(Physics::OverlapBox(origin, half, mask, q), inBox) << i;
            hits += static_cast<int>(expected.size());
            overlaps += static_cast<int>(inBox.size());
        }
        EXPECT_GT(hits, 100);  // the random queries really meet colliders
        EXPECT_GT(overlaps, 50);
    }
};

}  // namespace

TEST_F(PhysicsWorldTest, QueriesMatchBruteForceThroughMovesDisablesAndDestroys) {
    GameObject* group = GameObject::Create("group");
    std::vector<Collider*> colliders;
    for (int i = 0; i < 250; ++i) colliders.push_back(AddCollider(i % 5 == 0 ? group->transform() : nullptr));
    for (int i = 0; i < 12; ++i) {  // exact ties: identical boxes, the older must come first
        GameObject* twin = GameObject::Create("twin");
        twin->transform()->SetPosition(kTwins);
        colliders.push_back(twin->AddComponent<BoxCollider>());
    }
    engine.Step(0.02f);
    CompareQueries("built");

    // No engine step lies between these moves and the comparison, so the queries have to notice
    // changed transforms by themselves.
    for (Collider* c : colliders) {
        if (Pick(3) != 0) continue;
        float reach = Pick(2) == 0 ? 0.05f : 20.0f;  // inside the fat box, and far out of it
        c->transform()->Translate({Uniform(-reach, reach), Uniform(-reach, reach), Uniform(-reach, reach)});
    }
    group->transform()->SetPosition({3, 1, -2});  // moves every child collider at once
    CompareQueries("moved");

    for (size_t i = 0; i < colliders.size(); i += 4) colliders[i]->SetEnabled(false);
    for (size_t i = 1; i < colliders.size(); i += 9) colliders[i]->gameObject()->SetActive(false);
    // One object goes through Destroy and one through DestroyImmediate, and a step runs before the
    // comparison. Their pointers stay in the vector, so entries 2 and 3 must not be used from here
    // on.
    Destroy(colliders[2]->gameObject());
    DestroyImmediate(colliders[3]->gameObject());
    engine.Step(0.02f);
    engine.Module<PhysicsWorld>().queriesHitTriggers = false;
    CompareQueries("disabled and destroyed");

    // Starting at 0 in steps of 8 avoids the destroyed entries and revives every second collider
    // disabled above. Some, such as index 64, sit on an inactive object and so are enabled without
    // being active.
    for (size_t i = 0; i < colliders.size(); i += 8) colliders[i]->SetEnabled(true);
    for (int i = 0; i < 60; ++i) AddCollider(nullptr);
    // The cast holds because the last entry is one of the twin boxes; the 60 new colliders are not
    // added to the vector. Growing it to 8 by 8 also changes the bounds of a collider that already
    // exists.
    static_cast<BoxCollider*>(colliders.back())->SetSize({8, 0.2f, 8});
    engine.Module<PhysicsWorld>().queriesHitTriggers = true;
    CompareQueries("re-enabled and added");
}
