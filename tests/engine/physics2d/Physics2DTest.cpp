/*
 * Checks the 2D physics through its public calls: point, box, ray and circle queries, contact and
 * trigger reports, joints and bad input. A test starts its own Engine, builds objects, then
 * queries at once or steps time by kStep before it looks at positions and logged reports. Overlap
 * queries answer in creation order, while rays and casts with a direction sort by distance, so the
 * order in which a test creates its objects is part of what it checks. Expected numbers follow
 * from the geometry in the test and a default circle radius of 0.5.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics2d/Collider2D.h"
#include "engine/core/Engine.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/core/Layers.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

// Position and layer are set before T is added, so the component starts out in its final place.
// The pointer handed back is the component; its object is reached through gameObject().
template <class T>
T* Make(const std::string& name, Vec2 position, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({position.x, position.y, 0});
    go->SetLayer(layer);
    return go->AddComponent<T>();
}

// The size is the full width and height, so {6, 4} at (1, 0) covers x from -2 to 4 and y from -2
// to 2.
BoxCollider2D* Box(const std::string& name, Vec2 position, Vec2 size, int layer = 0) {
    auto* box = Make<BoxCollider2D>(name, position, layer);
    box->SetSize(size);
    return box;
}

// Rounds to the nearest whole number of steps, since a float quotient such as 0.1 / 0.02 may land
// just under 5 and a plain cast would then lose a step.
void StepSeconds(Engine& engine, float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) engine.Step(kStep);
}

std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
    std::vector<std::string> names;
    for (auto* c : colliders) names.push_back(c->name());
    return names;
}

std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->name());
    return names;
}

// Records every 2D report as "<object> <hook> <other's tag>", and the last contact entered.
class Log2D : public Behaviour {
public:
    explicit Log2D(std::vector<std::string>* lines) : lines_(lines) {}
    void OnCollisionEnter2D(const Collision2D& c) override {
        // Copied so that the test can study the contact after the step that reported it.
        enter = c;
        Add("CollisionEnter2D", c.gameObject()->tag());
    }
    void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit2D", c.gameObject()->tag()); }
    void OnTriggerEnter2D(Collider2D* other) override { Add("TriggerEnter2D", other->tag()); }
    void OnTriggerStay2D(Collider2D* other) override { Add("TriggerStay2D", other->tag()); }
    void OnTriggerExit2D(Collider2D* other) override { Add("TriggerExit2D", other->tag()); }
    Collision2D enter;

private:
    void Add(const char* hook, const std::string& tag) { lines_->push_back(name() + " " + hook + " " + tag); }
    std::vector<std::string>* lines_;
};

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace

// Room, bed, creature, hint and toy contain the origin. So would hidden and parked, but they are
// out of play in two different ways: a disabled collider and a body that is not simulated.
TEST(Physics2D, PointQueriesListCollidersInCreationOrder) {
    Engine engine;
    int background = Layers::NameToLayer("Background");
    int animal = Layers::NameToLayer("Animal");
    // Big shapes first would win any "smallest" or tree order; creation order must win.
    Box("room", {0, 0}, {100, 100}, background);
    auto* bed = Box("bed", {1, 0}, {6, 4});
    auto* creature = Make<CircleCollider2D>("creature", {0, 0}, animal);
    creature->SetRadius(2);
    auto* hint = Box("hint", {0, 0.5f}, {1, 1});
    hint->SetIsTrigger(true);
    auto* toy = Box("toy", {-1, 0}, {3, 3});
    Box("elsewhere", {20, 20}, {1, 1});
    auto* hidden = Box("hidden", {0, 0}, {1, 1});
    hidden->SetEnabled(false);
    auto* parked = Box("parked", {0, 0}, {1, 1});
    parked->gameObject()->AddComponent<Rigidbody2D>()->SetSimulated(false);

    int picks = ~Layers::GetMask("Background");
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0}, picks)),
              (std::vector<std::string>{"bed", "creature", "hint", "toy"}));
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0}, ~Layers::GetMask("Animal", "Ignore Raycast"))),
              (std::vector<std::string>{"room", "bed", "hint", "toy"}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, picks), bed);

    // The point test through a ray of zero direction, capped at 5 like the house picks.
    std::array<RaycastHit2D, 5> five;
    // With no layer masked out five colliders qualify, exactly as many as the array holds, so the
    // count and both ends of the order can be checked together.
    ASSERT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {0, 0}, five, 50, Physics2D::AllLayers), 5);
    EXPECT_EQ(five[0].collider->name(), "room");
    EXPECT_EQ(five[4].collider, toy);
    EXPECT_EQ(five[2].point, Vec2(0, 0));
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 0}, 20, Layers::GetMask("Hat")).collider, nullptr);

    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0}, picks)), (std::vector<std::string>{"bed", "creature", "toy"}));
    Physics2D::SetQueriesHitTriggers(true);

    // Moving a transform by code is seen by the next query.
    bed->transform()->SetPosition({50, 50, 0});
    // With bed gone, the first match is the next one in creation order. The moved bed spans y from
    // 48 to 52, which still contains 51.9.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, picks), creature);
    EXPECT_TRUE(bed->OverlapPoint({50, 51.9f}));
}

// The outline is in local units, scaled by 2 from (10, 0), so a local (x, y) lands at (10 + 2x,
// 2y). The notch point (16, 6) is local (3, 3): within the bounds but outside the outline.
TEST(Physics2D, ConcavePolygonAnswersPointsByItsOutline) {
    Engine engine;
    // An L: the notch at the upper right is outside.
    auto* hat = Make<PolygonCollider2D>("hat", {10, 0}, Layers::NameToLayer("Hat"));
    hat->SetPoints({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}});
    hat->transform()->SetLocalScale({2, 2, 1});
    EXPECT_TRUE(hat->OverlapPoint({11, 7}));   // in the tall arm
    EXPECT_TRUE(hat->OverlapPoint({17, 1}));   // in the long arm
    EXPECT_FALSE(hat->OverlapPoint({16, 6}));  // in the notch, inside the bounds
    EXPECT_EQ(Physics2D::Raycast({11, 7}, {0, 0}, 20, Layers::GetMask("Hat")).collider, hat);
    EXPECT_FALSE(Physics2D::Raycast({16, 6}, {0, 0}, 20, Layers::GetMask("Hat")));

    Bounds b = hat->bounds();
    EXPECT_EQ(b.min().xy(), Vec2(10, 0));
    EXPECT_EQ(b.max().xy(), Vec2(18, 8));
    // Both inner edges are 4 away, at (16, 2) and (12, 6), so this also pins who wins the tie: the
    // long arm's top, which comes first in the outline. A point inside is its own closest point.
    EXPECT_EQ(hat->ClosestPoint({16, 6}), Vec2(16, 2));
    EXPECT_EQ(Physics2D::ClosestPoint({11, 7}, hat), Vec2(11, 7));

    // Contacts use the convex split: a ball dropped into the notch lands on the long arm's top.
    auto* ball = Make<CircleCollider2D>("ball", {16, 6}, Layers::NameToLayer("Hat"));
    auto* body = ball->gameObject()->AddComponent<Rigidbody2D>();
    // The arm's top is at y = 2 and the ball rests one radius above it; the fall of 3.5 takes
    // about 0.85 s. A convex hull in place of the split would put a slope from (12, 8) to (18, 2)
    // in the way and push the ball sideways, which the x check would catch.
    StepSeconds(engine, 2);
    EXPECT_NEAR(body->position().y, 2.5f, 0.03f);
    EXPECT_NEAR(body->position().x, 16.0f, 0.01f);
}

// The query box is given by centre and full size, so {320, 10} spans x from -160 to 160 and y from
// -5 to 5. The circle's lowest point is 5.4 - 0.4 = 5, right on the top edge, and touching counts
// as overlap.
TEST(Physics2D, OverlapBoxAndClosestPoint) {
    Engine engine;
    // Created right to left, so creation order differs from position order.
    auto* right = Box("right", {150, 0}, {2, 2});
    auto* middle = Make<CircleCollider2D>("middle", {0, 5.4f});  // touches the box top from above
    middle->SetRadius(0.4f);
    auto* left = Box("left", {-158, 0}, {4, 2});
    Box("outside", {170, 0}, {2, 2});
    Box("above", {0, 20}, {2, 2});
    EXPECT_EQ(Physics2D::OverlapBoxAll({0, 0}, {320, 10}), (std::vector<Collider2D*>{right, middle, left}));
    EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {320, 10}), right);

    EXPECT_EQ(left->ClosestPoint({-150, 3}), Vec2(-156, 1));
    Vec2 onCircle = middle->ClosestPoint({0, 0});
    EXPECT_NEAR(onCircle.y, 5.0f, 1e-5f);
}

TEST(Physics2D, RaysAndCircleCastsSortByDistance) {
    Engine engine;
    int moving = Layers::NameToLayer("MovingPlatform");
    int walkable = Layers::NameToLayer("WalkablePlatform");
    auto* far = Box("far", {6, 6}, {1, 1}, moving);
    auto* near = Box("near", {2, 2.2f}, {1, 1}, moving);  // the ray y = x enters through its bottom
    Box("other layer", {4, 4}, {1, 1}, walkable);

    auto hits = Physics2D::RaycastAll({0, 0}, {1, 1}, 10, Layers::GetMask("MovingPlatform"));
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"near", "far"}));
    ASSERT_EQ(hits.size(), 2u);
    // near spans x from 1.5 to 2.5 and y from 1.7 to 2.7, so the ray enters at (1.7, 1.7), about
    // 2.4 from the origin. The distance is in world units although {1, 1} is not a unit vector. A
    // ray of length 2 therefore stops short.
    EXPECT_NEAR(hits[0].distance, 1.7f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(hits[0].point.x, 1.7f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.y, -1.0f, 1e-5f);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 1}, 10, Layers::GetMask("MovingPlatform")).collider, near);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 1}, 2, Layers::GetMask("MovingPlatform")));
    (void)far;

    // The free-space test: a ray from the right end of a span towards -x.
    auto spaceFree = [&](float x, float ext) {
        // The ray runs left at y = 2 from x + ext to x - ext. For x = 3, an ext of 0.4 ends at
        // 2.6, clear of the edge at 2.5, while 0.6 ends at 2.4 and hits.
        return !Physics2D::Raycast({x + ext, 2}, {-1, 0}, 2 * ext, Layers::GetMask("MovingPlatform"));
    };
    EXPECT_TRUE(spaceFree(-2, 1));
    EXPECT_TRUE(spaceFree(3, 0.4f));   // ends just right of the platform's edge at 2.5
    EXPECT_FALSE(spaceFree(3, 0.6f));
    EXPECT_FALSE(spaceFree(1.5f, 0.2f)) << "a ray starting inside a platform hits it at once";
    RaycastHit2D inside = Physics2D::Raycast({2, 2}, {-1, 0}, 1, Layers::GetMask("MovingPlatform"));
    EXPECT_EQ(inside.distance, 0.0f);

    // Lane jump test: circles swept along (1, -1) report the centre where each platform is met.
    auto* low = Box("low", {3, -3}, {2, 0.5f}, walkable);
    auto* lower = Box("lower", {5, -5}, {2, 0.5f}, walkable);
    float r = 0.4f;
    // The centre starts at (0, -0.2) and moves right and down by equal amounts, so x = -y - 0.2 on
    // its path. It meets low at (2.15, -2.35) and lower at (4.15, -4.35), about 5.87 along, just
    // within the length of 6.
    auto cast = Physics2D::CircleCastAll({0, -0.5f * r}, r, {1, -1}, 6, Layers::GetMask("WalkablePlatform"));
    ASSERT_EQ(cast.size(), 2u);
    EXPECT_EQ(cast[0].collider, low);
    EXPECT_EQ(cast[1].collider, lower);
    // The circle's bottom (centroid y - r) meets the top face y = -2.75.
    EXPECT_NEAR(cast[0].centroid.y - r, -2.75f, 1e-4f);
    EXPECT_NEAR(cast[0].centroid.x, -cast[0].centroid.y - 0.2f, 1e-4f);
    EXPECT_NEAR(cast[0].point.y, -2.75f, 1e-4f);
    EXPECT_LT(cast[0].distance, cast[1].distance);

    // Zero length: what the circle overlaps where it stands, with the centroid at the origin.
    auto here = Physics2D::CircleCastAll({3.5f, -2.5f}, r, {0, 0}, 1, Layers::GetMask("WalkablePlatform"));
    // The circle's bottom is at -2.9, below low's top at -2.75, so they overlap. The length of 1
    // counts for nothing without a direction.
    ASSERT_EQ(here.size(), 1u);
    EXPECT_EQ(here[0].collider, low);
    EXPECT_EQ(here[0].centroid, Vec2(3.5f, -2.5f));
    EXPECT_EQ(here[0].distance, 0.0f);
    EXPECT_TRUE(Physics2D::CircleCastAll({0, 10}, r, {0, 0}, 1, Layers::GetMask("WalkablePlatform")).empty());
}

TEST(Physics2D, BodyFallsOntoABoxAndReportsTheContactOnce) {
    Engine engine;
    std::vector<std::string> lines;
    auto* wall = Box("wall", {0, -0.5f}, {10, 1});
    wall->gameObject()->SetTag("GolfWall");
    wall->gameObject()->AddComponent<Log2D>(&lines);
    auto* ball = Make<CircleCollider2D>("ball", {0, 5});
    ball->gameObject()->SetTag("Player");
    auto* body = ball->gameObject()->AddComponent<Rigidbody2D>();
    body->SetMass(2);
    auto* log = ball->gameObject()->AddComponent<Log2D>(&lines);

    // The centre falls 4.5 in about 0.96 s, so the ball then rests on the wall for over a second.
    // An enter count that is still 1 shows that a lasting contact is not entered again.
    StepSeconds(engine, 2.5f);
    EXPECT_EQ(Count(lines, "ball CollisionEnter2D GolfWall"), 1);
    EXPECT_EQ(Count(lines, "wall CollisionEnter2D Player"), 1);
    EXPECT_EQ(Count(lines, "ball CollisionExit2D GolfWall"), 0);
    EXPECT_NEAR(body->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f) << "the transform follows the body";

    const Collision2D& hit = log->enter;
    // In a report, collider and rigidbody belong to the other side, and otherRigidbody is the
    // receiver's own. The wall has no Rigidbody2D, hence the null.
    EXPECT_EQ(hit.collider, wall);
    EXPECT_EQ(hit.otherRigidbody, body);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_FLOAT_EQ(hit.otherRigidbody->mass(), 2.0f);
    // Free fall over 4.5 gives about 9.4. The tolerance of 0.4 leaves room for a speed that grows
    // by about 0.2 per step.
    float impact = std::sqrt(2 * 9.81f * 4.5f);
    EXPECT_NEAR(hit.relativeVelocity.Magnitude(), impact, 0.4f);
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-4f);
    // An inelastic stop: the impulse is about mass x impact speed.
    EXPECT_NEAR(hit.contacts[0].normalImpulse, 2 * impact, 0.25f * 2 * impact);
    EXPECT_TRUE(Physics2D::IsTouching(ball, wall));
    EXPECT_TRUE(wall->IsTouching(ball));

    ball->transform()->SetPosition({0, 10, 0});  // lifted away by code
    engine.Step(kStep);
    EXPECT_EQ(Count(lines, "ball CollisionExit2D GolfWall"), 1);
    EXPECT_EQ(Count(lines, "wall CollisionExit2D Player"), 1);
    EXPECT_FALSE(Physics2D::IsTouching(ball, wall));
}

TEST(Physics2D, TriggersReportByTagForKinematicAndTriggerPairs) {
    Engine engine;
    std::vector<std::string> lines;
    // A static pick-up and a trigger platform, both triggers without bodies.
    auto* coin = Make<CircleCollider2D>("coin", {3, 0});
    coin->SetIsTrigger(true);
    coin->gameObject()->SetTag("PlatformItem");
    coin->gameObject()->AddComponent<Log2D>(&lines);
    // Left untagged, so reports about it read Untagged. It is solid, but one trigger in a pair is
    // enough for a trigger report.
    auto* wall = Box("wall", {3, 0}, {0.2f, 0.2f});
    (void)wall;
    // The magnet circle rides on a kinematic body moved by code.
    auto* magnet = Make<CircleCollider2D>("magnet", {0, 0});
    magnet->SetIsTrigger(true);
    magnet->gameObject()->SetTag("Player");
    // Kinematic, so gravity does not pull the magnet off the positions the loop gives it.
    magnet->gameObject()->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    magnet->gameObject()->AddComponent<Log2D>(&lines);

    // The magnet ends at x = 7. With two radii of 0.5 the circles overlap while their centres are
    // less than 1 apart, at x = 2.5, 3 and 3.5, and the fifth move is the first of these. That
    // leaves room for one enter, at least two stays and one exit.
    for (int i = 1; i <= 14; ++i) {
        magnet->transform()->SetPosition({0.5f * static_cast<float>(i), 0, 0});
        engine.Step(kStep);
        if (i == 5) {
            EXPECT_TRUE(Physics2D::IsTouching(magnet, coin));
        }
    }
    EXPECT_EQ(Count(lines, "coin TriggerEnter2D Player"), 1);
    EXPECT_EQ(Count(lines, "magnet TriggerEnter2D PlatformItem"), 1);
    EXPECT_GE(Count(lines, "coin TriggerStay2D Player"), 2);
    EXPECT_EQ(Count(lines, "coin TriggerExit2D Player"), 1);
    EXPECT_EQ(Count(lines, "magnet TriggerEnter2D Untagged"), 1) << "the small solid wall counts too";
    EXPECT_FALSE(Physics2D::IsTouching(magnet, coin));

    // Ignored layers report nothing.
    lines.clear();
    // The objects here are all on layer 0, so ignoring the pair (0, 0) silences them even with the
    // magnet set right on the coin.
    Physics2D::IgnoreLayerCollision(0, 0);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(0, 0));
    magnet->transform()->SetPosition({3, 0, 0});
    StepSeconds(engine, 0.1f);
    EXPECT_TRUE(lines.empty());
}

TEST(Physics2D, HingeLimitsHoldAgainstTorque) {
    Engine engine;
    // A paddle pinned to the world at its left end, pushed clockwise every step.
    auto* paddle = Box("paddle", {0, 0}, {2, 0.2f});
    // The offset makes the paddle cover x from 0 to 2, with the object's origin at the pinned left
    // end. The position check below therefore watches the pin, not the paddle's middle.
    paddle->SetOffset({1, 0});
    auto* body = paddle->gameObject()->AddComponent<Rigidbody2D>();
    auto* hinge = paddle->gameObject()->AddComponent<HingeJoint2D>();
    hinge->SetLimits({-30, 45});
    hinge->SetUseLimits(true);
    Physics2D::SetGravity({0, 0});
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, 0));

    // FixedUpdate uses body without a null check, so body has to be set before the first step.
    class Push : public Behaviour {
    public:
        Rigidbody2D* body = nullptr;
        float torque = 0;
        void FixedUpdate() override { body->ApplyTorque(torque); }
    };
    auto* push = paddle->gameObject()->AddComponent<Push>();
    push->body = body;
    // Positive torque turns the paddle towards the upper limit of 45, negative torque towards -30.
    push->torque = 5;
    StepSeconds(engine, 1);
    EXPECT_NEAR(hinge->jointAngle(), 45.0f, 1.0f);
    EXPECT_NEAR(body->rotation(), 45.0f, 1.0f);
    EXPECT_NEAR(paddle->transform()->eulerAngles().z, 45.0f, 1.0f);
    EXPECT_NEAR(body->position().x, 0.0f, 0.01f) << "the pin holds the end in place";

    push->torque = 0;
    // The impulse throws the paddle off the upper limit, and the steady torque of -5 then keeps it
    // pressed against the lower one. That torque is still on when the limits are lifted.
    body->ApplyAngularImpulse(-5);  // a kick the other way
    push->torque = -5;
    StepSeconds(engine, 1);
    EXPECT_NEAR(hinge->jointAngle(), -30.0f, 1.0f);

    hinge->SetUseLimits(false);
    StepSeconds(engine, 1);
    EXPECT_LT(hinge->jointAngle(), -90.0f) << "without limits it swings on";
}

TEST(Physics2D, SliderMotorAndSpringJoint) {
    Engine engine;
    Physics2D::SetGravity({0, 0});
    auto* door = Box("door", {0, 0}, {1, 1});
    door->gameObject()->AddComponent<Rigidbody2D>();
    auto* slider = door->gameObject()->AddComponent<SliderJoint2D>();
    // At 90 degrees the sliding axis is world y, so the joint's translation shows up in y while x
    // stays put. A motor speed of -3 held for one second gives -3.
    slider->SetAngle(90);
    slider->SetMotor({-3, 1000});
    slider->SetUseMotor(true);
    StepSeconds(engine, 1);
    EXPECT_NEAR(slider->jointTranslation(), -3.0f, 0.1f);
    EXPECT_NEAR(door->transform()->position().y, -3.0f, 0.1f);
    EXPECT_NEAR(door->transform()->position().x, 0.0f, 1e-3f);
    slider->SetMotor({0, 1000});
    StepSeconds(engine, 0.5f);
    EXPECT_NEAR(slider->jointTranslation(), -3.0f, 0.1f) << "speed 0 holds the platform";

    // A spring tied to the world, stretched and let go, comes back through its rest length.
    auto* weight = Box("weight", {10, 0}, {1, 1});
    auto* weightBody = weight->gameObject()->AddComponent<Rigidbody2D>();
    auto* spring = weight->gameObject()->AddComponent<SpringJoint2D>();
    spring->SetConnectedAnchor({10, 2});
    spring->SetAutoConfigureConnectedAnchor(false);
    spring->SetFrequency(2);
    // This step lets the joint settle on a rest length of 2, from (10, 0) to the anchor at (10,
    // 2). Pulling the weight down to y = -1 afterwards stretches the spring to 3.
    engine.Step(kStep);
    EXPECT_NEAR(spring->distance(), 2.0f, 1e-4f);
    weight->transform()->SetPosition({10, -1, 0});
    // The start values lie on the wrong side of what is expected, so the first step replaces both.
    // The 25 steps take 0.5 s, one full cycle at 2 Hz: the weight rises past its rest point at y =
    // 0 and returns towards -1, without dropping below where it was let go.
    float lowest = 0;
    float highest = -10;
    for (int i = 0; i < 25; ++i) {  // half a period at 2 Hz
        engine.Step(kStep);
        lowest = std::min(lowest, weightBody->position().y);
        highest = std::max(highest, weightBody->position().y);
    }
    EXPECT_GT(highest, 0.5f) << "pulled back up past the rest point";
    EXPECT_NEAR(lowest, -1.0f, 0.1f);
}

TEST(Physics2D, BadInputIsLoggedAndSkipped) {
    Engine engine;
    testsupport::LogCapture log;
    auto* poly = Make<PolygonCollider2D>("poly", {0, 0});
    poly->SetPoints({{0, 0}, {1, 0}});
    EXPECT_TRUE(log.HasContaining("an outline needs at least 3 points"));
    EXPECT_TRUE(poly->points().empty());
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, -1));
    EXPECT_TRUE(log.HasContaining("Physics2D.Raycast: the distance must be 0 or more"));
    EXPECT_TRUE(Physics2D::OverlapBoxAll({0, 0}, {-1, 1}).empty());
    EXPECT_TRUE(log.HasContaining("Physics2D.OverlapBox"));
    // Creating a joint with no body beside it must not fail; the complaint is looked for after a
    // step has had the chance to use the joint.
    auto* lonely = GameObject::Create("lonely")->AddComponent<HingeJoint2D>();
    (void)lonely;
    engine.Step(kStep);
    EXPECT_TRUE(log.HasContaining("needs an enabled Rigidbody2D on its own object"));
    auto* hinge = Make<HingeJoint2D>("hinge", {0, 0});
    // Limits given the wrong way round are put in order.
    hinge->SetLimits({10, -10});
    EXPECT_EQ(hinge->limits().min, -10.0f);
}

TEST(Physics2D, PolygonSplitCoversTheOutlineWithSmallConvexPieces) {
    Engine engine;
    // A ten-pointed star (concave at every inner corner), written clockwise.
    std::vector<Vec2> star;
    // Corners are 18 degrees apart, even ones at radius 3 and odd ones at radius 1. The minus sign
    // makes the angle fall, which gives the clockwise order.
    for (int i = 0; i < 20; ++i) {
        float angle = -static_cast<float>(i) * Mathf::PI / 10.0f;
        float r = i % 2 == 0 ? 3.0f : 1.0f;
        star.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    auto* polygon = Make<PolygonCollider2D>("star", {0, 0});
    polygon->SetPoints(star);
    std::vector<ColliderShape2D> pieces;
    polygon->LocalShapes(pieces);
    float outlineArea = 0, piecesArea = 0;
    for (size_t i = 0; i < star.size(); ++i) {
        Vec2 a = star[i], b = star[(i + 1) % star.size()];
        // Shoelace sum: twice the signed area, negative for a clockwise outline, hence the fabs
        // below. The star is 20 triangles of 0.5 * 3 * 1 * sin(18 degrees), about 9.27 in total.
        outlineArea += a.x * b.y - b.x * a.y;
    }
    outlineArea = std::fabs(outlineArea) * 0.5f;
    ASSERT_GT(pieces.size(), 1u);
    for (const ColliderShape2D& piece : pieces) {
        ASSERT_LE(piece.points.size(), 8u);
        float area = 0;
        for (size_t i = 0; i < piece.points.size(); ++i) {
            Vec2 a = piece.points[i], b = piece.points[(i + 1) % piece.points.size()],
                 c = piece.points[(i + 2) % piece.points.size()];
            // The cross product of a to b and a to c is negative on a right turn, so three corners
            // in a row must not give one. The small bound lets rounding on straight runs pass.
            EXPECT_GE((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), -1e-5f) << "convex, counterclockwise";
            area += a.x * b.y - b.x * a.y;
        }
        // No fabs here: a clockwise piece would subtract its area and the totals would differ.
        piecesArea += area * 0.5f;
    }
    EXPECT_NEAR(piecesArea, outlineArea, 1e-3f);
    // Between two tips lies outside, on a tip inside.
    EXPECT_FALSE(polygon->OverlapPoint({1.5f * std::cos(Mathf::PI / 10), 1.5f * std::sin(Mathf::PI / 10)}));
    // At 18 degrees the outline dips to radius 1, so the point at 1.5 was outside. Along the x
    // axis a tip reaches 3, so 2.5 is inside.
    EXPECT_TRUE(polygon->OverlapPoint({2.5f, 0}));
    EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 0}), polygon);
}

TEST(Physics2D, AHandlerMayDestroyWhatItTouches) {
    Engine engine;
    class Collector : public Behaviour {
    public:
        int collected = 0;
        void OnTriggerEnter2D(Collider2D* other) override {
            ++collected;
            // other must not be used after this line. The physics step that called the handler
            // still has reports to deliver and must cope with the object being gone.
            DestroyImmediate(other->gameObject());
        }
        void OnCollisionEnter2D(const Collision2D& c) override { DestroyImmediate(c.gameObject()); }
    };
    auto* player = Make<CircleCollider2D>("player", {0, 0});
    player->gameObject()->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* collector = player->gameObject()->AddComponent<Collector>();
    // Coins at x = 0, 0.2 and 0.4 all overlap the player from the start, so further trigger
    // reports are due when the first coin is destroyed.
    for (int i = 0; i < 3; ++i) {
        auto* coin = Make<CircleCollider2D>("coin", {0.2f * static_cast<float>(i), 0});
        coin->SetIsTrigger(true);
    }
    // Two radii of 0.5 touch at a height of 1, so the rock falls 0.2, which takes about 0.2 s of
    // the half second.
    auto* rock = Make<CircleCollider2D>("rock", {0, 1.2f});
    rock->gameObject()->AddComponent<Rigidbody2D>();  // falls onto the player and is destroyed on contact
    StepSeconds(engine, 0.5f);
    EXPECT_EQ(collector->collected, 3);
    EXPECT_EQ(GameObject::Find("rock"), nullptr);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, Physics2D::AllLayers).size(), 1u);
}

namespace {
// Records contact reports by fixed step, and the normal of the last stay.
class StayLog2D : public Behaviour {
public:
    void OnCollisionEnter2D(const Collision2D&) override { lines.push_back("enter"); }
    void OnCollisionStay2D(const Collision2D& c) override {
        lines.push_back("stay");
        other = c.collider;
        normal = c.contacts.empty() ? Vec2{} : c.contacts[0].normal;
    }
    void OnCollisionExit2D(const Collision2D&) override { lines.push_back("exit"); }
    std::vector<std::string> lines;
    Collider2D* other = nullptr;
    Vec2 normal;
};
}  // namespace

TEST(Physics2D, TouchingContactsReportStayEveryStepBetweenEnterAndExit) {
    Engine engine;
    auto* wall = Box("wall", {0, -0.5f}, {10, 1});
    auto* wallLog = wall->gameObject()->AddComponent<StayLog2D>();
    auto* ball = Make<CircleCollider2D>("ball", {0, 0.6f});
    ball->gameObject()->AddComponent<Rigidbody2D>();
    auto* ballLog = ball->gameObject()->AddComponent<StayLog2D>();

    // Stops at the step that brings the enter. The ball falls 0.1, some seven or eight steps, and
    // the limit of 100 keeps a missing report from looping for ever.
    for (int i = 0; i < 100 && ballLog->lines.empty(); ++i) engine.Step(kStep);
    EXPECT_EQ(ballLog->lines, (std::vector<std::string>{"enter"})) << "no stay on the step the contact began";
    const int steps = 10;
    for (int i = 0; i < steps; ++i) engine.Step(kStep);
    std::vector<std::string> expected{"enter"};
    expected.insert(expected.end(), steps, "stay");
    EXPECT_EQ(ballLog->lines, expected);
    EXPECT_EQ(wallLog->lines, expected);
    EXPECT_EQ(ballLog->other, wall);
    EXPECT_EQ(wallLog->other, ball);
    EXPECT_NEAR(ballLog->normal.y, 1.0f, 1e-4f) << "each side's normal points towards itself";
    EXPECT_NEAR(wallLog->normal.y, -1.0f, 1e-4f);

    ball->transform()->SetPosition({0, 10, 0});
    // Two steps, so that a stay or a second exit after the parting would show up in the lists.
    engine.Step(kStep);
    engine.Step(kStep);
    expected.push_back("exit");
    EXPECT_EQ(ballLog->lines, expected) << "no stay once the pair has left";
    EXPECT_EQ(wallLog->lines, expected);
}

namespace {
// Runs `work` in its first Update, so everything in it happens within one frame.
class InOneFrame : public Behaviour {
public:
    // Running in Update matters: the changes and queries in it follow one another with no fixed
    // step between them that could bring the collider data up to date.
    std::function<void()> work;
    void Update() override {
        // The exchange empties work before the call, so it runs once however often Update comes,
        // and an unset work does nothing.
        if (auto call = std::exchange(work, nullptr)) call();
    }
};

// What a box query and a zero-length circle cast around the origin find.
std::vector<std::string> AroundOrigin() {
    // The square reaches from -1 to 1 and the circle has radius 1, so the square's corners lie
    // outside the circle. The cases place their shapes where both queries must agree.
    std::vector<std::string> box = Names(Physics2D::OverlapBoxAll({0, 0}, {2, 2}));
    std::vector<std::string> circle = Names(Physics2D::CircleCastAll({0, 0}, 1, {0, 0}, 0));
    EXPECT_EQ(box, circle);
    return box;
}
}  // namespace

// Queries sync only what changed since the last sync: each change must still be seen by the very
// next query, made in the same frame.
TEST(Physics2D, TheNextQueryInAFrameSeesEveryChangeSinceTheLastOne) {
    struct World {
        BoxCollider2D *a, *b, *c;
        Transform *holder, *elsewhere;
    };
    struct Case {
        const char* change;
        std::function<void(World&)> make;
        std::vector<std::string> seen;
    };
    // At first only a is near the origin: b's shape is centred at (3, 3) and c sits at (10, 0).
    // Moving b's object to (0, -3) brings its shape to the origin through the offset of 3. Scaled,
    // b covers x from 0 to 6 and y from 0.5 to 2.5; resized, its lower left corner is at (-0.25,
    // 0.25).
    const std::vector<Case> cases = {
        {"moved in", [](World& w) { w.b->transform()->SetPosition({0, -3, 0}); }, {"a", "b"}},
        {"moved out", [](World& w) { w.a->transform()->SetPosition({20, 20, 0}); }, {}},
        {"turned", [](World& w) { w.b->transform()->SetEulerAngles({0, 0, 90}); }, {"a", "b"}},
        {"scaled", [](World& w) { w.b->transform()->SetLocalScale({6, 0.5f, 1}); }, {"a", "b"}},
        {"resized", [](World& w) { w.b->SetSize({6.5f, 5.5f}); }, {"a", "b"}},
        {"offset", [](World& w) { w.b->SetOffset({-3, 0}); }, {"a", "b"}},
        {"parent moved", [](World& w) { w.holder->SetPosition({0, 0, 0}); }, {"a", "c"}},
        {"moved to the root", [](World& w) { w.c->transform()->SetParent(nullptr, false); }, {"a", "c"}},
        {"new parent moved after a query",
         [](World& w) {
             // c keeps its world place (10, 0), which is 30 left of the new parent at 40, so
             // moving that parent to 30 brings c to the origin. The query in between syncs the new
             // link before the move.
             w.c->transform()->SetParent(w.elsewhere, true);
             EXPECT_EQ(AroundOrigin(), std::vector<std::string>{"a"});
             w.elsewhere->SetPosition({30, 0, 0});
         },
         {"a", "c"}},
        {"parent given a body and moved",
         [](World& w) {
             w.holder->gameObject()->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
             EXPECT_EQ(AroundOrigin(), std::vector<std::string>{"a"});
             w.holder->SetPosition({0, 0, 0});
         },
         {"a", "c"}},
        {"given a body that is not simulated",
         [](World&) {
             auto* d = Box("d", {0.5f, 0.5f}, {1, 1});
             EXPECT_EQ(AroundOrigin(), (std::vector<std::string>{"a", "d"}));
             d->gameObject()->AddComponent<Rigidbody2D>()->SetSimulated(false);
         },
         {"a"}},
        {"its body taken away",
         [](World&) {
             auto* d = Box("d", {0.5f, 0.5f}, {1, 1});
             auto* body = d->gameObject()->AddComponent<Rigidbody2D>();
             body->SetSimulated(false);
             EXPECT_EQ(AroundOrigin(), std::vector<std::string>{"a"});
             // A disabled body no longer holds its collider out of the queries, so d comes back.
             body->SetEnabled(false);
         },
         {"a", "d"}},
        {"disabled", [](World& w) { w.a->SetEnabled(false); }, {}},
        {"deactivated", [](World& w) { w.a->gameObject()->SetActive(false); }, {}},
        {"destroyed", [](World& w) { DestroyImmediate(w.a->gameObject()); }, {}},
        {"added", [](World&) { Box("d", {0.5f, 0.5f}, {1, 1}); }, {"a", "d"}},
        {"enabled again",
         [](World& w) {
             w.a->SetEnabled(false);
             // The query between the two changes makes the removal take effect, so that enabling
             // is a change of its own.
             EXPECT_TRUE(AroundOrigin().empty());
             w.a->SetEnabled(true);
         },
         {"a"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        Engine engine;
        World w;
        w.a = Box("a", {0, 0}, {1, 1});
        // A post standing 3 above its object at (3, 0): a quarter turn swings it onto the origin.
        w.b = Box("b", {3, 0}, {1, 4});
        w.b->SetOffset({0, 3});
        w.holder = GameObject::Create("holder")->transform();
        w.holder->SetPosition({10, 0, 0});
        w.c = Box("c", {0, 0}, {1, 1});
        // Passing false keeps c's local position (0, 0), so c lands on the holder at (10, 0)
        // instead of staying at the origin.
        w.c->transform()->SetParent(w.holder, false);
        w.elsewhere = GameObject::Create("elsewhere")->transform();
        w.elsewhere->SetPosition({40, 0, 0});
        auto* frame = GameObject::Create("frame")->AddComponent<InOneFrame>();
        engine.Step(kStep);
        bool ran = false;
        frame->work = [&] {
            EXPECT_EQ(AroundOrigin(), std::vector<std::string>{"a"});
            test.make(w);
            EXPECT_EQ(AroundOrigin(), test.seen);
            ran = true;
        };
        engine.Step(kStep);
        // If work never ran, its checks would be skipped and the case would pass without testing
        // anything.
        EXPECT_TRUE(ran);
    }
}

TEST(Physics2D, QueriesFindCollidersWhereTheStepsTookTheirBody) {
    Engine engine;
    auto* cart = Box("cart", {-10, 0}, {1, 1});
    auto* body = cart->gameObject()->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    body->SetVelocity({10, 0});
    // A load on a child object rides on the cart's body.
    auto* load = Box("load", {-10, 1}, {0.5f, 0.5f});
    // Passing true keeps the load's world place, 1 above the cart, so it should arrive at (0, 1),
    // above the cart's top at 0.5.
    load->transform()->SetParent(cart->transform(), true);
    // Asked before the steps, so the colliders have already been queried at x = -10 and must
    // follow the body to 0.
    EXPECT_TRUE(Physics2D::OverlapBoxAll({0, 0}, {2, 4}).empty());
    StepSeconds(engine, 1);
    EXPECT_NEAR(cart->transform()->position().x, 0, 1e-3f);
    EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0, 0}, {2, 4})), (std::vector<std::string>{"cart", "load"}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 1}), load);
}
