/*
 * Builds small scenes in a fresh Engine for each test, then checks ray, sphere and box queries,
 * contact and trigger reports, resting bodies and the handling of bad input. Make places an object
 * and returns its collider, tests add a Rigidbody where something must move, and StepSeconds
 * advances the world in fixed steps. ContactLog components write their reports into a vector
 * shared by the objects of one test, so the text lines show who heard what and in which order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

// Writes every physics report it receives as "<object> <hook> <other object>".
class ContactLog : public Behaviour {
public:
    // The vector is borrowed, not owned. Several logs may share it, which makes its order the
    // order of reports across objects.
    explicit ContactLog(std::vector<std::string>* lines) : lines_(lines) {}
    void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c.gameObject()->name(), c.gameObject()->tag()); }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c.gameObject()->name(), c.gameObject()->tag()); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.gameObject()->name(), c.gameObject()->tag()); }
    void OnTriggerEnter(Collider* other) override { Add("TriggerEnter", other->name(), other->tag()); }
    void OnTriggerStay(Collider* other) override { Add("TriggerStay", other->name(), other->tag()); }
    void OnTriggerExit(Collider* other) override { Add("TriggerExit", other->name(), other->tag()); }
    Collision lastEnter;

private:
    // A line looks like "creature CollisionEnter floor (Floor)": the listener, the hook, the other
    // object and its tag. The expected strings in the tests must match this layout to the
    // character, because Count compares whole lines.
    void Add(const char* hook, const std::string& other, const std::string& tag) {
        lines_->push_back(name() + " " + hook + " " + other + " (" + tag + ")");
    }
    std::vector<std::string>* lines_;
};

// Keeps a copy of the latest enter report so that a test can look at its contacts after stepping.
// It calls the base handler first, so the text line is still written.
class RememberingLog : public ContactLog {
public:
    using ContactLog::ContactLog;
    void OnCollisionEnter(const Collision& c) override {
        ContactLog::OnCollisionEnter(c);
        enter = c;
    }
    Collision enter;
};

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Creates an object with a single component and returns that component; the object itself is
// reached through gameObject(). Position and layer are set before AddComponent, so the collider is
// added to an object that is already in place.
template <class T>
T* Make(const std::string& name, Vec3 position, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->SetLayer(layer);
    return go->AddComponent<T>();
}

// Rounds to the nearest step count, because plain truncation could lose a step when the float
// division lands just under a whole number. 2 seconds give 100 steps and 0.1 seconds give 5.
void StepSeconds(Engine& engine, float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) engine.Step(kStep);
}

}  // namespace

TEST(Physics, RayAlongZReturnsStackedCollidersFrontFirst) {
    Engine engine;
    int background = Layers::NameToLayer("Background");
    // Created out of depth order, so the result order can only come from the distances.
    auto* capsule = Make<CapsuleCollider>("capsule", {0, 0, 6});
    // Direction 2 lays the capsule along z, so the ray meets its rounded end at 6 - 1.5 = 4.5.
    capsule->SetDirection(2);
    capsule->SetHeight(3);  // spans z 4.5 .. 7.5
    auto* box = Make<BoxCollider>("box", {0, 0, 0});
    auto* behind = Make<BoxCollider>("background", {0, 0, 2}, background);
    auto* sphere = Make<SphereCollider>("sphere", {0, 0, 3});
    sphere->SetRadius(0.25f);
    auto* trigger = Make<BoxCollider>("trigger", {0, 0, 1});
    trigger->SetIsTrigger(true);
    auto* mesh = Make<MeshCollider>("mesh", {0, 0, 9});
    // The triangle lies in the plane z = 9 around the ray. The cross product of its edges in index
    // order points along +z, the way the ray travels, so the normal of -1 expected below needs a
    // flip.
    mesh->SetMesh({{-1, -1, 0}, {1, -1, 0}, {0, 2, 0}}, {0, 1, 2});
    (void)behind;

    // Every layer but Background is picked, which leaves out the box at z 2 although the ray
    // passes through it.
    int pickMask = ~Layers::GetMask("Background");
    auto hits = Physics::RaycastAll({0, 0, -20}, {0, 0, 1}, 50, pickMask, QueryTriggerInteraction::Collide);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->name());
    EXPECT_EQ(names, (std::vector<std::string>{"box", "trigger", "sphere", "capsule", "mesh"}));
    ASSERT_EQ(hits.size(), 5u);
    // Each distance is the front face minus the start at z -20. The box starts at -0.5 and gives
    // 19.5, the trigger at 0.5 gives 20.5, the sphere at 3 - 0.25 = 2.75 gives 22.75, the capsule
    // at 4.5 gives 24.5 and the flat mesh at 9 gives 29.
    EXPECT_FLOAT_EQ(hits[0].distance, 19.5f);
    EXPECT_FLOAT_EQ(hits[1].distance, 20.5f);
    EXPECT_FLOAT_EQ(hits[2].distance, 22.75f);
    EXPECT_FLOAT_EQ(hits[3].distance, 24.5f);
    EXPECT_FLOAT_EQ(hits[4].distance, 29.0f);
    EXPECT_FLOAT_EQ(hits[0].point.z, -0.5f);
    EXPECT_FLOAT_EQ(hits[0].normal.z, -1.0f);
    EXPECT_EQ(hits[4].normal, Vec3(0, 0, -1));  // two-sided triangle, normal faces the ray
    EXPECT_EQ(hits[0].transform(), box->transform());

    // Ignoring triggers removes only the second hit, so the sphere moves up to index 1.
    auto solid = Physics::RaycastAll({0, 0, -20}, {0, 0, 1}, 50, pickMask, QueryTriggerInteraction::Ignore);
    ASSERT_EQ(solid.size(), 4u);
    EXPECT_EQ(solid[1].collider, sphere);

    // The length limit cuts the far colliders off; the nearest-N form keeps the front ones in order.
    EXPECT_EQ(Physics::RaycastAll({0, 0, -20}, {0, 0, 1}, 23, pickMask, QueryTriggerInteraction::Collide).size(), 3u);
    // The size of the array is the cap, so two of the five possible hits are returned and they
    // must be the nearest two.
    std::array<RaycastHit, 2> firstTwo;
    ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, -20}, {0, 0, 1}, firstTwo, 50, pickMask, QueryTriggerInteraction::Collide), 2);
    EXPECT_EQ(firstTwo[0].collider, box);
    EXPECT_EQ(firstTwo[1].collider, trigger);

    RaycastHit onlyBackground;
    ASSERT_TRUE(Physics::Raycast({0, 0, -20}, {0, 0, 1}, onlyBackground, Mathf::Infinity, Layers::GetMask("Background")));
    EXPECT_EQ(onlyBackground.collider->name(), "background");
    // The background box spans z 1.5 to 2.5, so its front is 21.5 from the start.
    EXPECT_FLOAT_EQ(onlyBackground.distance, 21.5f);
}

TEST(Physics, EqualDistancesKeepCreationOrderAndDisabledCollidersVanish) {
    Engine engine;
    auto* first = Make<BoxCollider>("first", {0, 0, 0});
    auto* second = Make<SphereCollider>("second", {0, 0, 0});  // front at z -0.5, like the box
    auto* third = Make<BoxCollider>("third", {0, 0, 0});
    auto hits = Physics::RaycastAll({0, 0, -20}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, first);
    EXPECT_EQ(hits[1].collider, second);
    EXPECT_EQ(hits[2].collider, third);

    // The two ways of hiding a collider are both covered: switching off the component and
    // deactivating its object.
    first->SetEnabled(false);
    second->gameObject()->SetActive(false);
    hits = Physics::RaycastAll({0, 0, -20}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, third);
    // Enabling the first box again must bring it back to the front of the tie. An order based on
    // when colliders were last enabled would put it behind the third.
    first->SetEnabled(true);
    EXPECT_EQ(Physics::RaycastAll({0, 0, -20}, {0, 0, 1})[0].collider, first);
}

TEST(Physics, RayEdgeCases) {
    Engine engine;
    auto* box = Make<BoxCollider>("box", {0, 0, 0});
    auto* flat = Make<BoxCollider>("collapsed", {5, 0, 0});
    flat->SetSize({0, 0, 0});
    auto* ignored = Make<BoxCollider>("ignore raycast", {10, 0, 0}, Layers::NameToLayer("Ignore Raycast"));
    (void)ignored;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "a ray starting inside a collider does not see it";
    EXPECT_FALSE(Physics::Raycast({5, 0, -20}, {0, 0, 1}, hit)) << "a box of size zero takes no taps";
    EXPECT_FALSE(Physics::Raycast({10, 0, -20}, {0, 0, 1}, hit)) << "the default mask leaves out Ignore Raycast";
    EXPECT_TRUE(Physics::Raycast({10, 0, -20}, {0, 0, 1}, hit, 50, Physics::AllLayers));
    // The front face is 19.5 away, so 19.4 misses while 19.5 on the next line hits: the length
    // limit is inclusive. The direction of length 5 must neither stretch the limit nor scale the
    // reported distance.
    EXPECT_FALSE(Physics::Raycast({0, 0, -20}, {0, 0, 1}, hit, 19.4f)) << "too short";
    EXPECT_TRUE(Physics::Raycast({0, 0, -20}, {0, 0, 5}, hit, 19.5f)) << "direction length does not matter";
    EXPECT_FLOAT_EQ(hit.distance, 19.5f);

    // A rotated box: the floor slope y = z * tan 20 degrees, hit from above.
    box->transform()->SetRotation(Quat::Euler(-20, 0, 0));
    box->SetSize({4, 0.2f, 20});
    // Half the thickness is 0.1, but measured straight down through the tilted box it is 0.1 / cos
    // 20, about 0.106. Lowering the centre by that amount makes the top face pass through the
    // origin, so at z 2 the ray must land at y = 2 * tan 20, about 0.728.
    box->transform()->SetPosition({0, -0.1f / std::cos(20 * Mathf::Deg2Rad), 0});
    ASSERT_TRUE(Physics::Raycast({0, 50, 2}, {0, -1, 0}, hit, Mathf::Infinity, Physics::AllLayers));
    EXPECT_NEAR(hit.point.y, 2 * 0.36397022f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -std::sin(20 * Mathf::Deg2Rad), 1e-5f);

    // The capture has to exist before the call whose message it should hold.
    testsupport::LogCapture log;
    EXPECT_FALSE(Physics::Raycast({0, 0, -20}, {0, 0, 0}, hit));
    EXPECT_TRUE(log.HasContaining("Physics.Raycast: the direction is zero"));
}

TEST(Physics, SphereCastLandsOnTheFloorOrMissesAGap) {
    Engine engine;
    int background = Layers::NameToLayer("Background");
    auto* floor = Make<BoxCollider>("floor", {0, -1, 0}, background);
    floor->SetSize({4, 2, 4});  // top at y 0, x in -2 .. 2
    auto* rim = Make<BoxCollider>("trigger above", {0, 3, 0}, background);
    rim->SetIsTrigger(true);
    RaycastHit hit;
    // The reported distance is the travel of the sphere's centre: from y 10 down to y 1, where its
    // lowest point meets the floor. The trigger box at y 3 reaches x 0.5, within the radius of the
    // path at x 1, so this cast would stop there if triggers were not ignored.
    ASSERT_TRUE(Physics::SphereCast({1, 10, 0}, 1, {0, -1, 0}, hit, Mathf::Infinity, Layers::GetMask("Background"),
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 1.0f, 1e-5f);

    // Over the edge the sphere touches the corner first: centre 0.5 beyond the edge meets it at height sqrt(0.75).
    ASSERT_TRUE(Physics::SphereCast({2.5f, 10, 0}, 1, {0, -1, 0}, hit, Mathf::Infinity, Layers::GetMask("Background"),
                                    QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(0.75f), 1e-4f);
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-4f);

    // The centre is 1.5 away from the edge, more than the radius of 1, so the sphere falls past
    // it.
    EXPECT_FALSE(Physics::SphereCast({3.5f, 10, 0}, 1, {0, -1, 0}, hit, Mathf::Infinity, Layers::GetMask("Background"),
                                     QueryTriggerInteraction::Ignore))
        << "over a gap the cast finds nothing";
}

TEST(Physics, OverlapBoxKeepsCreationOrderAndTheCap) {
    Engine engine;
    int animal = Layers::NameToLayer("Animal");
    std::vector<Collider*> animals;
    for (int i = 0; i < 7; ++i) {
        // Spread so creation order differs from position order.
        float x = static_cast<float>((i * 3) % 7) * 20 - 60;
        auto* c = Make<CapsuleCollider>("animal" + std::to_string(i), {x, 0, 0}, animal);
        if (i == 2) c->SetIsTrigger(true);
        animals.push_back(c);
    }
    Make<BoxCollider>("not an animal", {0, 0, 0});
    // This one has the right layer but lies far above the query box, which ends at y 5. The box
    // before it lies inside but has the wrong layer.
    Make<SphereCollider>("far", {0, 30, 0}, animal);
    // Touching the box's face counts: the sphere below reaches y -5 exactly.
    auto* touching = Make<SphereCollider>("touching", {0, -5.5f, 0}, animal);

    // The second argument is the half size, so the box reaches 160 to each side in x. No trigger
    // mode is given, and the trigger animal at index 2 is still expected in the result.
    auto found = Physics::OverlapBox({0, 0, 0}, {160, 5, 5}, Layers::GetMask("Animal"));
    std::vector<Collider*> expected = animals;
    expected.push_back(touching);
    EXPECT_EQ(found, expected);

    // Eight colliders match but only five fit. The result must be the first five created, not any
    // five.
    std::array<Collider*, 5> five{};
    ASSERT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {160, 5, 5}, five, Layers::GetMask("Animal"),
                                          QueryTriggerInteraction::Collide),
              5);
    EXPECT_TRUE(std::equal(five.begin(), five.end(), animals.begin()));
    auto solid = Physics::OverlapBox({0, 0, 0}, {160, 5, 5}, Layers::GetMask("Animal"), QueryTriggerInteraction::Ignore);
    EXPECT_EQ(std::count(solid.begin(), solid.end(), animals[2]), 0);

    // A rotated box is tested by its true shape, not its bounds.
    auto* diamond = Make<BoxCollider>("diamond", {0, 100, 0}, animal);
    diamond->transform()->SetRotation(Quat::Euler(0, 0, 45));
    // The diamond covers |x| + |y| up to about 0.707 around its centre. The nearest corner of this
    // query is at 0.55 + 0.55 = 1.1, outside the shape though inside its bounds. The next query
    // has a corner at 0.25 + 0.25 = 0.5 and does overlap.
    EXPECT_TRUE(Physics::OverlapBox({0.6f, 100.6f, 0}, {0.05f, 0.05f, 0.05f}, Layers::GetMask("Animal")).empty());
    EXPECT_EQ(Physics::OverlapBox({0.3f, 100.3f, 0}, {0.05f, 0.05f, 0.05f}, Layers::GetMask("Animal")).size(), 1u);
}

TEST(Physics, FallingBodyLandsOnceOnTheFloorAndLeavesIt) {
    Engine engine;
    std::vector<std::string> lines;
    auto* floor = Make<BoxCollider>("floor", {0, -0.5f, 0});
    floor->SetSize({10, 1, 10});
    floor->gameObject()->SetTag("Floor");
    // The floor has no Rigidbody but listens too, which proves that both objects of a pair get the
    // report.
    auto* floorLog = floor->gameObject()->AddComponent<ContactLog>(&lines);
    (void)floorLog;

    auto* creature = Make<CapsuleCollider>("creature", {0, 3, 0});
    creature->gameObject()->SetTag("Player");
    auto* body = creature->gameObject()->AddComponent<Rigidbody>();
    auto* creatureLog = creature->gameObject()->AddComponent<RememberingLog>(&lines);

    // The capsule's lower end starts 2 m above the floor and takes about 0.64 s, or 32 steps, to
    // land. The remaining steps of the 100 are spent at rest, which leaves ample room for the stay
    // reports. A bounce or a flickering contact would show up as a second enter or as an exit.
    StepSeconds(engine, 2);
    EXPECT_EQ(Count(lines, "creature CollisionEnter floor (Floor)"), 1);
    EXPECT_EQ(Count(lines, "floor CollisionEnter creature (Player)"), 1);
    EXPECT_EQ(Count(lines, "creature CollisionExit floor (Floor)"), 0);
    EXPECT_GT(Count(lines, "creature CollisionStay floor (Floor)"), 10);
    EXPECT_NEAR(body->position().y, 1.0f, 0.005f) << "rests on the top face (capsule half height 1)";
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-4f);
    EXPECT_EQ(creatureLog->enter.collider, floor);
    EXPECT_EQ(creatureLog->enter.contactCount(), 1);
    // The normal in the creature's report points up, from the floor towards the listener.
    EXPECT_NEAR(creatureLog->enter.contacts[0].normal.y, 1.0f, 1e-4f);
    // The ideal speed is sqrt(2 * 9.81 * 2), about 6.26. The wide tolerance allows for the fixed
    // steps, which do not end exactly at the moment of impact.
    EXPECT_NEAR(creatureLog->enter.relativeVelocity.y, std::sqrt(2 * 9.81f * 2), 0.5f) << "impact speed after 2 m";

    // Lifted away as a kinematic body: the contact ends once, on both sides.
    body->SetIsKinematic(true);
    body->MovePosition({0, 5, 0});
    // The new position is requested first and the steps then carry it out and report the end of
    // the contact.
    StepSeconds(engine, 0.1f);
    EXPECT_EQ(Count(lines, "creature CollisionExit floor (Floor)"), 1);
    EXPECT_EQ(Count(lines, "floor CollisionExit creature (Player)"), 1);
}

TEST(Physics, BodyStaysPutOnTheTiltedFloor) {
    Engine engine;
    auto* floor = Make<BoxCollider>("floor", {0, 0, 0});
    floor->SetSize({20, 0.2f, 20});
    floor->transform()->SetRotation(Quat::Euler(-20, 0, 0));
    auto* box = Make<BoxCollider>("crate", {0, 3, 1});
    auto* body = box->gameObject()->AddComponent<Rigidbody>();
    // The first 1.5 s let the crate drop and settle. Only the drift during the following 2 s is
    // judged, so the exact landing place does not matter. Holding still needs a friction
    // coefficient of at least tan 20, about 0.36.
    StepSeconds(engine, 1.5f);
    Vec3 landed = body->position();
    StepSeconds(engine, 2);
    EXPECT_NEAR(body->position().z, landed.z, 1e-3f) << "friction holds it on a 20 degree slope";
    EXPECT_NEAR(body->position().y, landed.y, 1e-3f);
    // The slope is at about y 0.36 where the crate lands, so a lower value would mean that it had
    // sunk in or fallen through.
    EXPECT_GT(landed.y, 0.3f);
}

TEST(Physics, TriggersReportEnterStayExitAgainstAKinematicBody) {
    Engine engine;
    std::vector<std::string> lines;
    auto* zone = Make<BoxCollider>("zone", {0, 0, 0});
    zone->SetIsTrigger(true);
    zone->gameObject()->AddComponent<ContactLog>(&lines);
    auto* plainStatic = Make<BoxCollider>("wall", {0, 0, 0});  // static and static never report
    (void)plainStatic;
    auto* mover = Make<SphereCollider>("mover", {-3, 0, 0});
    mover->gameObject()->SetTag("Player");
    auto* body = mover->gameObject()->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    mover->gameObject()->AddComponent<ContactLog>(&lines);

    // The sphere moves from x -2.5 to 3 in steps of 0.5. Zone and sphere both reach 0.5 from their
    // centres, so they just touch at -1 and 1 and truly overlap at -0.5, 0 and 0.5. That gives one
    // enter and at least two stays, whether or not bare touching counts.
    for (int i = 1; i <= 12; ++i) {
        body->MovePosition({-3.0f + 0.5f * static_cast<float>(i), 0, 0});
        engine.Step(kStep);
    }
    EXPECT_EQ(Count(lines, "zone TriggerEnter mover (Player)"), 1);
    // No tag was set on the zone, and the log then shows it as Untagged.
    EXPECT_EQ(Count(lines, "mover TriggerEnter zone (Untagged)"), 1);
    EXPECT_EQ(Count(lines, "zone TriggerExit mover (Player)"), 1);
    EXPECT_GE(Count(lines, "zone TriggerStay mover (Player)"), 2);
    EXPECT_EQ(Count(lines, "mover CollisionEnter wall (Untagged)"), 0) << "a kinematic body has no contacts with statics";
    auto enter = std::find(lines.begin(), lines.end(), "zone TriggerEnter mover (Player)");
    auto exit = std::find(lines.begin(), lines.end(), "zone TriggerExit mover (Player)");
    // The counts above have shown that both lines exist, so neither search ends at lines.end() and
    // the comparison is about order alone.
    EXPECT_LT(enter, exit);
}

TEST(Physics, IgnoredPairsAndLayersLetBodiesFallThrough) {
    Engine engine;
    // Three separate lanes at x 0, 10 and 20 each hold a floor and a ball. The first ignores the
    // pair, the second ignores the layer against itself, and the third is the control that must
    // still collide.
    auto makeFloor = [](float x, int layer) {
        auto* f = Make<BoxCollider>("floor", {x, -0.5f, 0}, layer);
        f->SetSize({2, 1, 2});
        return f;
    };
    auto makeBall = [](float x, int layer) {
        auto* s = Make<SphereCollider>("ball", {x, 2, 0}, layer);
        return std::pair{s, s->gameObject()->AddComponent<Rigidbody>()};
    };
    int animal = Layers::NameToLayer("Animal");
    auto* floorA = makeFloor(0, 0);
    auto [ballA, bodyA] = makeBall(0, 0);
    makeFloor(10, animal);
    auto [ballB, bodyB] = makeBall(10, animal);
    makeFloor(20, 0);
    auto [ballC, bodyC] = makeBall(20, 0);
    (void)ballB;
    (void)ballC;

    Physics::IgnoreCollision(ballA, floorA);
    // The pair is asked for in the opposite order to the call above, because ignoring has to work
    // both ways.
    EXPECT_TRUE(Physics::GetIgnoreCollision(floorA, ballA));
    Physics::IgnoreLayerCollision(animal, animal);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(animal, animal));
    StepSeconds(engine, 1);
    // Free fall for 1 s covers about 4.9 m, so a ball that starts at y 2 and meets nothing is near
    // -2.9. The control ball rests at its radius, 0.5.
    EXPECT_LT(bodyA->position().y, -1.0f);
    EXPECT_LT(bodyB->position().y, -1.0f);
    EXPECT_NEAR(bodyC->position().y, 0.5f, 0.005f);
}

TEST(Physics, BadInputIsLoggedAndSkipped) {
    Engine engine;
    testsupport::LogCapture log;
    auto* mesh = Make<MeshCollider>("mesh", {0, 0, 0});
    // Two vertices allow only the indices 0 and 1. One bad index rejects the whole mesh, so no
    // triangles are left afterwards.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    EXPECT_TRUE(log.HasContaining("triangle index 2 is outside the 2 vertices"));
    EXPECT_TRUE(mesh->triangles().empty());
    auto* body = mesh->gameObject()->AddComponent<Rigidbody>();
    body->SetMass(0);
    // A mass of 0 is refused and the body is left with a mass of 1.
    EXPECT_EQ(body->mass(), 1.0f);
    EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, {-1, 1, 1}).empty());
    EXPECT_TRUE(log.HasContaining("Physics.OverlapBox"));
    RaycastHit hit;
    // Zero would be accepted as a radius, as the message says; only negative values are refused.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, -1, {0, -1, 0}, hit));
    EXPECT_TRUE(log.HasContaining("Physics.SphereCast: the radius must be 0 or more"));
}

TEST(Physics, DynamicBodiesStackAndKinematicBodiesPushThem) {
    Engine engine;
    auto* floor = Make<BoxCollider>("floor", {0, -0.5f, 0});
    floor->SetSize({20, 1, 20});
    auto* lower = Make<SphereCollider>("lower", {0, 0.5f, 0});
    auto* lowerBody = lower->gameObject()->AddComponent<Rigidbody>();
    // The upper ball drops straight onto the lower one. Both share x 0 and z 0, so the contact
    // gives no sideways push and the stack can balance.
    auto* upper = Make<SphereCollider>("upper", {0, 3, 0});
    auto* upperBody = upper->gameObject()->AddComponent<Rigidbody>();
    StepSeconds(engine, 2);
    EXPECT_NEAR(lowerBody->position().y, 0.5f, 0.01f);
    EXPECT_NEAR(upperBody->position().y, 1.5f, 0.01f) << "rests on the lower ball";

    auto* paddle = Make<BoxCollider>("paddle", {-3, 0.5f, 0});
    auto* paddleBody = paddle->gameObject()->AddComponent<Rigidbody>();
    paddleBody->SetIsKinematic(true);
    // The paddle advances 0.05 per step from x -3 to -0.5. Its front face, 0.5 ahead of the
    // centre, reaches the ball at step 40 and ends at x 0, so a ball of radius 0.5 must have its
    // centre at 0.5 or beyond.
    for (int i = 1; i <= 50; ++i) {
        paddleBody->MovePosition({-3.0f + 0.05f * static_cast<float>(i), 0.5f, 0});
        engine.Step(kStep);
    }
    EXPECT_NEAR(paddleBody->position().x, -0.5f, 1e-4f) << "nothing stops a kinematic body";
    EXPECT_GE(lowerBody->position().x, 0.5f - 0.01f) << "the ball was pushed ahead of the paddle";
}

TEST(Physics, AHandlerMayDestroyWhatItTouches) {
    Engine engine;
    // Destroys the other object from inside the trigger report, while the step is still handing
    // out reports. The world must therefore cope with colliders that disappear between two
    // reports.
    class Eater : public Behaviour {
    public:
        int eaten = 0;
        void OnTriggerEnter(Collider* other) override {
            ++eaten;
            DestroyImmediate(other->gameObject());
        }
    };
    std::vector<std::string> lines;
    auto* mouth = Make<SphereCollider>("mouth", {0, 0, 0});
    mouth->SetIsTrigger(true);
    auto* eater = mouth->gameObject()->AddComponent<Eater>();
    // Each crumb reaches from 0.8 in to 0.4 from the centre and so overlaps the mouth of radius
    // 0.5. The crumbs are too far apart to meet each other, so any logged line could only come
    // from the mouth.
    for (Vec3 at : {Vec3{0.6f, 0, 0}, Vec3{-0.6f, 0, 0}, Vec3{0, 0.6f, 0}}) {
        auto* crumb = Make<SphereCollider>("crumb", at);
        crumb->SetRadius(0.2f);
        // Without gravity the crumbs stay where they overlap the mouth.
        crumb->gameObject()->AddComponent<Rigidbody>()->SetUseGravity(false);
        crumb->gameObject()->AddComponent<ContactLog>(&lines);
    }
    StepSeconds(engine, 0.1f);
    EXPECT_EQ(eater->eaten, 3);
    EXPECT_TRUE(lines.empty()) << "a destroyed crumb hears nothing more";
    // Only the mouth itself is left to be found, and the query sees it although it is a trigger.
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {1, 1, 1}).size(), 1u);
}
