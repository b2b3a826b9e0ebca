/*
 * Checks path finding, position sampling and walking agents on a small floor with a block in its
 * middle. The fixture builds the floor as a surface with one polygon and the block as an obstacle;
 * the static NavMesh queries see both at once, while agents move only when the engine is stepped.
 * Tests that need open ground switch the obstacle off first. Expected values come from plain
 * geometry on x and z, with the height following the slope of the floor. Loops that wait for an
 * agent have a frame limit, so one that gets stuck fails the test and does not hang it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

constexpr float kFloorSlope = 0.36397022f;  // the house floor rises tan 20 degrees per unit of depth

// A floor x in [-10, 10], z in [-5, 5] with a 4 x 4 block in the middle (x, z in [-2, 2]).
class Navigation : public testing::Test {
protected:
    explicit Navigation(float slope = 0) : slope_(slope) {
        GameObject* floor = GameObject::Create("Floor");
        surface = floor->AddComponent<NavMeshSurface>();
        // The points are x and z pairs, followed by the area number and the slope. The last slope
        // component is the rise per unit of z, which FloorY has to match.
        surface->AddPolygon({{{-10, -5}, {10, -5}, {10, 5}, {-10, 5}}, 0, {0, 0, slope}});
        block = GameObject::Create("Block");
        obstacle = block->AddComponent<NavMeshObstacle>();
        // The block stays at the origin, so a size of 4 reaches from -2 to 2 on both axes.
        obstacle->size = {4, 1, 4};
    }

    float FloorY(float z) const { return z * slope_; }
    Vec3 OnFloor(float x, float z) const { return {x, FloorY(z), z}; }
    // Shortest paths touch the block's corners, so the edge itself counts as outside; the small
    // margin absorbs rounding there.
    static bool InsideBlock(Vec3 p) { return std::fabs(p.x) < 2 - 1e-3f && std::fabs(p.z) < 2 - 1e-3f; }

    // The position is set before the agent is added, so the agent starts at the given place. Tests
    // rely on this when they read isOnNavMesh before any step.
    NavMeshAgent* MakeAgent(const std::string& name, Vec3 at, NavMeshAgentDef def = {}) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(at);
        return o->AddComponent<NavMeshAgent>(def);
    }

    // As a member the engine exists before the constructor body creates the floor and the block.
    Engine engine;
    float slope_;
    NavMeshSurface* surface = nullptr;
    GameObject* block = nullptr;
    NavMeshObstacle* obstacle = nullptr;
};

// TEST_F builds its fixture without arguments, so the slope has to be passed through a subclass.
class NavigationOnTiltedFloor : public Navigation {
protected:
    NavigationOnTiltedFloor() : Navigation(kFloorSlope) {}
};

}  // namespace

TEST_F(Navigation, PathAroundAnObstacleIsCompleteShortestAndClearOfIt) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    const auto& c = path.corners();
    // The start, two corners of the block and the end. Both ways around the block are equally
    // long, so the test does not say which side is taken.
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c.front(), Vec3(-6, 0, 0));
    EXPECT_EQ(c.back(), Vec3(6, 0, 0));
    // Around two corners of the block: 2 x sqrt(4^2 + 2^2) + 4.
    EXPECT_NEAR(path.Length(), 2 * std::sqrt(20.0f) + 4, 1e-4);
    // Corners that lie outside do not prove that the lines between them do, so each segment is
    // sampled at 21 points.
    for (size_t i = 1; i < c.size(); ++i)
        for (int s = 0; s <= 20; ++s) EXPECT_FALSE(InsideBlock(Vec3::Lerp(c[i - 1], c[i], s / 20.0f)));

    NavMeshPath again;
    // With two equally short ways, the same query has to settle on the same one again.
    NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, again);
    EXPECT_EQ(again.corners(), c);

    // The straight line shows that a disabled obstacle stops counting without an engine step.
    obstacle->SetEnabled(false);
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners(), (std::vector<Vec3>{{-6, 0, 0}, {6, 0, 0}}));
}

TEST_F(Navigation, PathStatusFollowsWhereTheEndsLie) {
    struct Case {
        const char* what;
        Vec3 from, to;
        bool found;
        NavMeshPathStatus status;
        Vec3 end;
    };
    // The two ends are treated differently: a target that cannot be reached is replaced by the
    // nearest point that can, but a start off the floor fails the query. The target (0.5, 1) is 1
    // from the edge at z = 2 and 1.5 from the one at x = 2, so the path ends at (0.5, 2). Being
    // 0.3 past the edge still counts as complete, while 20 past it is partial.
    const Case cases[] = {
        {"target deep inside the obstacle ends at its nearest edge", {-6, 0, 1.5f}, {0.5f, 0, 1}, true,
         NavMeshPathStatus::PathPartial, {0.5f, 0, 2}},
        {"target beyond the floor ends at its edge", {-6, 0, 0}, {30, 0, 0}, true, NavMeshPathStatus::PathPartial,
         {10, 0, 0}},
        {"target high above the floor ends under it", {-6, 0, 3}, {-6, 9, 4}, true, NavMeshPathStatus::PathPartial,
         {-6, 0, 4}},
        {"target just off the edge snaps onto it", {-6, 0, 3}, {-6, 0, 5.3f}, true, NavMeshPathStatus::PathComplete,
         {-6, 0, 5}},
        {"start off the floor", {-30, 0, 0}, {6, 0, 0}, false, NavMeshPathStatus::PathInvalid, {}},
        {"start far above the floor", {-6, 5, 0}, {6, 0, 0}, false, NavMeshPathStatus::PathInvalid, {}},
        {"start inside the obstacle", {0, 0, 0}, {6, 0, 0}, false, NavMeshPathStatus::PathInvalid, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        NavMeshPath path;
        EXPECT_EQ(NavMesh::CalculatePath(k.from, k.to, NavMesh::AllAreas, path), k.found);
        EXPECT_EQ(path.status(), k.status);
        // A failed query has no end point to compare, and it must leave no corners that a caller
        // could follow.
        if (!k.found) {
            EXPECT_TRUE(path.corners().empty());
            continue;
        }
        ASSERT_FALSE(path.corners().empty());
        EXPECT_NEAR(Vec3::Distance(path.corners().back(), k.end), 0, 1e-4);
    }
}

TEST_F(Navigation, TargetInAnEnclosedPartIsReachedOnlyAsFarAsTheWall) {
    // A ring of walls around x, z in [5, 9] x [-4, 4] cuts that part off from the rest.
    auto wall = [](float x0, float z0, float x1, float z1) {
        auto* o = GameObject::Create("Wall")->AddComponent<NavMeshObstacle>();
        o->shape = NavMeshObstacleShape::Polygon;
        // The wall object is not moved, so its points can be read directly as floor coordinates.
        o->points = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
    };
    // The first two walls span the full depth of the floor and the other two close the gaps
    // between them, so there is no way around.
    wall(4, -5, 5, 5);
    wall(9, -5, 10, 5);
    wall(5, -5, 9, -4);
    wall(5, 4, 9, 5);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {7, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    // The target (7, 0) is 3 away from the outer face of the first wall at x = 4, the nearest
    // point that the start can reach.
    EXPECT_NEAR(path.corners().back().x, 4, 1e-4);
    EXPECT_NEAR(path.corners().back().z, 0, 1e-4);
    // Inside the pen, the pen is all there is.
    ASSERT_TRUE(NavMesh::CalculatePath({6, 0, 0}, {8, 0, 3}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
}

TEST_F(NavigationOnTiltedFloor, SamplePositionSnapsWithinItsRadiusAndFailsOutside) {
    // The second polygon has area number 3 and starts 2 units beyond the floor's edge at x = 10,
    // so the two do not touch.
    surface->AddPolygon({{{12, -5}, {16, -5}, {16, 5}, {12, 5}}, 3, {0, 0, kFloorSlope}});
    const float tilt = std::atan(kFloorSlope);
    struct Case {
        const char* what;
        Vec3 at;
        float radius;
        int mask;
        bool hit;
        Vec3 expected;
        float distance;
    };
    // One unit straight above the slope the true distance is cos 20 degrees, about 0.94, so a
    // radius of 0.95 reaches and 0.9 does not. The hit lies about 0.32 uphill and not directly
    // below. From x = 1.6 inside the block the edge at x = 2 is 0.4 away, between the radii 0.5
    // and 0.3. Mask 1 admits only area 0, so a query at x = 14 is answered from the main floor at
    // x = 10.
    const Case cases[] = {
        {"on the floor", OnFloor(-6, 3), 0.2f, NavMesh::AllAreas, true, OnFloor(-6, 3), 0},
        // One unit above the tilted floor is cos(20 deg) from it, along the floor's normal.
        {"above the floor, radius reaches", {-6, FloorY(3) + 1, 3}, 0.95f, NavMesh::AllAreas, true,
         OnFloor(-6, 3 + std::sin(tilt) * std::cos(tilt)), std::cos(tilt)},
        {"above the floor, radius too short", {-6, FloorY(3) + 1, 3}, 0.9f, NavMesh::AllAreas, false, {}, 0},
        {"inside the obstacle, near its edge", OnFloor(1.6f, 0), 0.5f, NavMesh::AllAreas, true, OnFloor(2, 0), 0.4f},
        {"inside the obstacle, radius too short", OnFloor(1.6f, 0), 0.3f, NavMesh::AllAreas, false, {}, 0},
        {"beside the floor", OnFloor(-11, 0), 1.5f, NavMesh::AllAreas, true, OnFloor(-10, 0), 1},
        {"other area left out by the mask", OnFloor(14, 0), 25, 1, true, OnFloor(10, 0), 0},
        {"other area picked by its bit", OnFloor(14, 0), 0.25f, 1 << 3, true, OnFloor(14, 0), 0},
        {"only the other area, too far", OnFloor(-6, 0), 5, 1 << 3, false, {}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto hit = NavMesh::SamplePosition(k.at, k.radius, k.mask);
        ASSERT_EQ(hit.has_value(), k.hit);
        if (!hit) continue;
        EXPECT_NEAR(Vec3::Distance(hit->position, k.expected), 0, 1e-4);
        // For that row only the position is compared. The row is found by its text, so renaming it
        // in the table means changing it here too.
        if (std::string(k.what) != "other area left out by the mask") {
            EXPECT_NEAR(hit->distance, k.distance, 1e-4);
        }
    }
    // The hit reports the bit of the area it landed on, not the mask that was passed in.
    EXPECT_EQ(NavMesh::SamplePosition(OnFloor(14, 0), 1, NavMesh::AllAreas)->mask, 1 << 3);

    testsupport::LogCapture log;
    // A negative radius gives no hit and logs an error, unlike an ordinary miss.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, -1, NavMesh::AllAreas));
    EXPECT_TRUE(log.HasContaining("NavMesh.SamplePosition needs"));
}

TEST_F(Navigation, BadWalkablePolygonsAreRefusedWithAnError) {
    testsupport::LogCapture log;
    // Each call breaks one rule: too few points, an area number without a bit in a 32-bit mask,
    // and a coordinate that is not finite.
    EXPECT_FALSE(surface->AddPolygon({{{0, 0}, {1, 0}}, 0, {}}));
    EXPECT_FALSE(surface->AddPolygon({{{0, 0}, {1, 0}, {1, 1}}, 32, {}}));
    EXPECT_FALSE(surface->AddPolygon({{{0, 0}, {NAN, 0}, {1, 1}}, 0, {}}));
    EXPECT_EQ(log.CountContaining("a walkable polygon needs 3 or more finite points"), 3);
    // Only the fixture's floor is left, so a refused polygon is not stored even in part.
    EXPECT_EQ(surface->polygons().size(), 1u);
}

TEST_F(NavigationOnTiltedFloor, AgentWalksAroundTheObstacleOnTheFloorAndArrives) {
    // Turning is switched off so that the rotation saved below must still be the same on arrival.
    NavMeshAgent* agent = MakeAgent("Walker", OnFloor(-6, 0.5f), {.speed = 3, .updateRotation = false});
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(OnFloor(6, 0.5f)));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    float start = agent->remainingDistance();
    EXPECT_NEAR(start, agent->path().Length(), 1e-4);

    Quat rotation = agent->transform()->rotation();
    float previous = start;
    int frames = 0;
    // The walk takes about 4.6 seconds, some 276 frames, so 600 leaves ample room; an agent that
    // is stuck still has its path and fails the check after the loop.
    while (agent->hasPath() && frames < 600) {
        engine.Step(1 / 60.0f);
        ++frames;
        Vec3 p = agent->transform()->position();
        ASSERT_FALSE(InsideBlock(p)) << "frame " << frames;
        // The height is checked in each frame because the detour climbs the slope and comes down
        // again.
        EXPECT_NEAR(p.y, FloorY(p.z), 1e-4);
        EXPECT_LE(agent->velocity().Magnitude(), 3 + 1e-3);
        // The distance is measured along the path, so it must not grow even where the detour leads
        // away from the straight line.
        EXPECT_LE(agent->remainingDistance(), previous + 1e-4);
        previous = agent->remainingDistance();
    }
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(Vec3::Distance(agent->transform()->position(), OnFloor(6, 0.5f)), 0, 1e-3);
    EXPECT_EQ(agent->remainingDistance(), 0);
    EXPECT_EQ(agent->transform()->rotation(), rotation);
    // Path length over top speed, plus the time to speed up and brake at 8 units/s^2.
    EXPECT_NEAR(frames / 60.0f, start / 3 + 3 / 8.0f, 0.1f);
}

TEST_F(Navigation, AgentStopsAtItsStoppingDistanceAndKeepsItsPath) {
    obstacle->SetEnabled(false);
    // With an acceleration of 0 the agent still has to walk: the value means no gradual speeding
    // up, not standing still.
    NavMeshAgent* agent = MakeAgent("Walker", {-6, 0, 0}, {.acceleration = 0, .stoppingDistance = 1});
    ASSERT_TRUE(agent->SetDestination({0, 0, 0}));
    // The path is kept after stopping, so hasPath cannot end this loop; a fixed 4 seconds does.
    for (int i = 0; i < 240; ++i) engine.Step(1 / 60.0f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), 1, 1e-3);
    EXPECT_EQ(agent->velocity(), Vec3::zero());
    EXPECT_NEAR(agent->transform()->position().x, -1, 1e-3);
    // It faced the way it walked.
    EXPECT_NEAR(agent->transform()->eulerAngles().y, 90, 1e-3);
}

TEST_F(Navigation, CrossingAgentsNeverOverlapAndTheLessImportantGivesWay) {
    obstacle->SetEnabled(false);
    // The lower number is the more important agent. Both walk the line z = 0 in opposite
    // directions, so they would meet head-on if neither gave way.
    NavMeshAgent* important = MakeAgent("Important", {-6, 0, 0}, {.avoidancePriority = 20});
    NavMeshAgent* yielding = MakeAgent("Yielding", {6, 0, 0}, {.avoidancePriority = 70});
    ASSERT_TRUE(important->SetDestination({6, 0, 0}));
    ASSERT_TRUE(yielding->SetDestination({-6, 0, 0}));
    float closest = 1e9f, importantSwerve = 0, yieldingSwerve = 0;
    for (int i = 0; i < 900 && (important->hasPath() || yielding->hasPath()); ++i) {
        engine.Step(1 / 60.0f);
        Vec3 a = important->transform()->position(), b = yielding->transform()->position();
        closest = std::min(closest, Vec2::Distance({a.x, a.z}, {b.x, b.z}));
        // The direct line is z = 0, so the size of z is how far an agent has been pushed off its
        // way.
        importantSwerve = std::max(importantSwerve, std::fabs(a.z));
        yieldingSwerve = std::max(yieldingSwerve, std::fabs(b.z));
        // Giving way must not take an agent off the floor, which ends at z = 5 and -5.
        ASSERT_LE(std::fabs(a.z), 5 + 1e-4);
        ASSERT_LE(std::fabs(b.z), 5 + 1e-4);
    }
    // Centres closer than the two radii together would mean that the agents overlap.
    EXPECT_GE(closest, important->radius + yielding->radius - 1e-3);
    EXPECT_LT(importantSwerve, yieldingSwerve);
    EXPECT_FALSE(important->hasPath());
    EXPECT_FALSE(yielding->hasPath());
    EXPECT_NEAR(Vec3::Distance(important->transform()->position(), {6, 0, 0}), 0, 0.05f);
    EXPECT_NEAR(Vec3::Distance(yielding->transform()->position(), {-6, 0, 0}), 0, 0.05f);
}

TEST_F(Navigation, StandingAgentStepsAsideForAMoreImportantOne) {
    obstacle->SetEnabled(false);
    // It stands against the floor's edge, so it has to give way toward the middle.
    NavMeshAgent* walker = MakeAgent("Walker", {-6, 0, 4.8f}, {.avoidancePriority = 10});
    // This agent gets no destination, so whatever movement it makes comes from avoiding the
    // walker, whose line passes only 0.2 from it.
    NavMeshAgent* stander = MakeAgent("Stander", {0, 0, 5}, {.avoidancePriority = 90});
    ASSERT_TRUE(walker->SetDestination({6, 0, 4.8f}));
    float closest = 1e9f;
    for (int i = 0; i < 600 && walker->hasPath(); ++i) {
        engine.Step(1 / 60.0f);
        Vec3 a = walker->transform()->position(), b = stander->transform()->position();
        closest = std::min(closest, Vec2::Distance({a.x, a.z}, {b.x, b.z}));
        ASSERT_LE(b.z, 5 + 1e-4);
    }
    EXPECT_FALSE(walker->hasPath());
    EXPECT_GE(closest, 1 - 1e-3);
    Vec3 stood = stander->transform()->position();
    EXPECT_NEAR(stood.x, 0, 0.5f);
    // Keeping 1 unit from a walker at z = 4.8 means standing at about z = 3.8, so it must have
    // moved more than 1 unit inward.
    EXPECT_LT(stood.z, 5 - 1);
}

TEST_F(Navigation, ObstacleSwitchedOnMovesAgentsOffItAndPathsAroundIt) {
    obstacle->SetEnabled(false);
    NavMeshAgent* walker = MakeAgent("Walker", {-6, 0, 0.5f});
    // This spot is free only while the block is off; once it is on, the agent stands inside it.
    NavMeshAgent* stander = MakeAgent("Stander", {1, 0, 1.5f});
    ASSERT_TRUE(walker->SetDestination({6, 0, 0.5f}));
    engine.Step(1 / 60.0f);
    // Two corners mean a straight path, the baseline for the detour checked further down.
    EXPECT_EQ(walker->path().corners().size(), 2u);

    obstacle->SetEnabled(true);
    // A query before the step already sees the new geometry; the agents still have to react.
    EXPECT_FALSE(NavMesh::SamplePosition({1, 0, 1.5f}, 0.25f, NavMesh::AllAreas));
    // Agents react during a step: the one inside the block is moved out, and the walker gets a new
    // path without another SetDestination.
    engine.Step(1 / 60.0f);
    // From (1, 1.5) the edge at z = 2 is 0.5 away and the one at x = 2 is 1 away, so the shorter
    // way out leads to z = 2.
    EXPECT_NEAR(stander->transform()->position().z, 2, 1e-3);
    EXPECT_GT(walker->path().corners().size(), 2u);
    for (int i = 0; i < 600 && walker->hasPath(); ++i) {
        engine.Step(1 / 60.0f);
        ASSERT_FALSE(InsideBlock(walker->transform()->position()));
    }
    EXPECT_FALSE(walker->hasPath());
    EXPECT_NEAR(Vec3::Distance(walker->transform()->position(), {6, 0, 0.5f}), 0, 1e-3);
}

TEST_F(Navigation, AgentOperationsNeedAnEnabledAgentOnTheFloor) {
    testsupport::LogCapture log;
    // The start is 20 units outside the floor, so the agent is created but not attached to it.
    NavMeshAgent* agent = MakeAgent("Lost", {-30, 0, 0});
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 4}));
    EXPECT_TRUE(log.Has(
        "NavMeshAgent(Lost) - SetDestination can only be called on an enabled agent that stands on the walkable area."));
    // Still 10 units beyond the edge, so the warp is refused and does not pull the agent onto the
    // floor.
    EXPECT_FALSE(agent->Warp({-20, 0, 0}));

    // Warping onto the floor attaches it; a path that starts elsewhere is refused.
    EXPECT_TRUE(agent->Warp({-6.2f, 0, 0}));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(agent->transform()->position(), Vec3(-6.2f, 0, 0));
    NavMeshPath elsewhere;
    // The path itself is valid but begins at x = 6, far from the agent, which is why the agent
    // must refuse it.
    ASSERT_TRUE(NavMesh::CalculatePath({6, 0, 3}, {6, 0, -3}, NavMesh::AllAreas, elsewhere));
    EXPECT_FALSE(agent->SetPath(elsewhere));
    NavMeshPath own;
    // The agent's own query starts from where it stands, so the result can be given back to it.
    ASSERT_TRUE(agent->CalculatePath({6, 0, -3}, own));
    EXPECT_TRUE(agent->SetPath(own));
    EXPECT_EQ(agent->destination(), own.corners().back());

    // Moving the object by hand is picked up; too far off the floor it is lost again.
    agent->transform()->SetPosition({-8, 0, 4});
    EXPECT_TRUE(agent->SetDestination({-8, 0, -4}));
    // The first corner shows that the new position was used although no step ran after the move.
    EXPECT_EQ(agent->path().corners().front(), Vec3(-8, 0, 4));
    agent->transform()->SetPosition({-8, 0, 40});
    // Nothing asks the agent for a path here, so the step has to notice that the object is 35
    // units off the floor and drop the path.
    engine.Step(1 / 60.0f);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());

    agent->transform()->SetPosition({-8, 0, 0});
    agent->SetEnabled(false);
    // A disabled agent counts as off the floor even when its object stands on it.
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 4}));
    agent->SetEnabled(true);
    // Enabling attaches the agent again at once, so a destination can be set without waiting for a
    // step.
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({-8, 0, 4}));
}
