/*
 * Checks the story units that move, turn, scale and fade an object over time. Each test puts the
 * object in a known state, runs one unit on it through the runner, steps a chosen number of frames
 * and compares the object with values worked out by hand. Marks() shows when the unit fired
 * "reached" for its progress and "done" for its completion. The last tests cover what ends an
 * animation early: no object, a destroyed object and the end of the story.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/story/units/StoryGraphRunner.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using storytest::Bound;
using storytest::Marks;

namespace {

class StoryTransformUnitsTest : public testsupport::EngineTest {
protected:
    StoryTransformUnitsTest() { object = GameObject::Create("Prop"); }
    // Inside this class the method's name hides the engine type, so the type is written
    // engine::Object.
    std::vector<Bound> Object() { return {{"Object", "GameObject", FlowValue(static_cast<engine::Object*>(object))}}; }

    storytest::StoryGraphRunner runner;
    GameObject* object = nullptr;
};

float Smooth(float t) { return 3 * t * t - 2 * t * t * t; }

}  // namespace

TEST_F(StoryTransformUnitsTest, TheDefaultCurveIsSmoothAndCompletesAfterOneSecond) {
    // Frames of 1/8 s keep the sums exact.
    const float step = 0.125f;
    struct Case {
        const char* unit;
        nlohmann::json values;
        // Reads the property that the unit changes. The lambdas capture nothing, so they convert
        // to plain function pointers.
        Vec3 (*read)(Transform*);
        // The values the checks count from and to; the unit itself gets its settings from
        // `values`.
        Vec3 start, target;
    };
    // A quarter of the way in time, the position is at x = 8 * 0.15625 = 1.25, the rotation at z =
    // 12.5 and the scale at x = 1 + 2 * 0.15625 = 1.3125.
    const Case cases[] = {
        {"ChangePositionStoryTimeUnit",
         {{"Target Position", {8, 0, 0}}},
         [](Transform* t) { return t->position(); },
         {0, 0, 0},
         {8, 0, 0}},
        {"ChangeRotationStoryTimeUnit",
         {{"Target Rotation", {0, 0, 80}}},
         [](Transform* t) { return t->eulerAngles(); },
         {0, 0, 0},
         {0, 0, 80}},
        {"ChangeScaleStoryTimeUnit",
         {{"Start Scale", {1, 1, 1}}, {"Target Scale", {3, 1, 1}}},
         [](Transform* t) { return t->localScale(); },
         {1, 1, 1},
         {3, 1, 1}},
    };
    for (const Case& c : cases) {
        Marks().clear();
        // The cases share one object, so each starts from the same place, rotation and scale.
        object->transform()->SetPosition({});
        object->transform()->SetEulerAngles({});
        object->transform()->SetLocalScale({1, 1, 1});
        // Entered inside a frame: that frame's time already counts.
        StepFrames(1, step);
        runner.Run(c.unit, c.values, Object());
        const Vec3 start = c.start;
        StepFrames(1, step);
        // The frame before Run and the one after it make 2/8 s of the default one second.
        const float share = Smooth(0.25f);
        Vec3 now = c.read(object->transform());
        EXPECT_NEAR(now.x, start.x + (c.target.x - start.x) * share, 1e-3f) << c.unit;
        // Position and scale change along x and rotation along z, so both are compared; on the
        // other axis start and target are equal and the value must stay put.
        EXPECT_NEAR(now.z, start.z + (c.target.z - start.z) * share, 1e-3f) << c.unit;
        EXPECT_TRUE(Marks().empty()) << c.unit;
        // This brings the time to 7/8 s, the last frame before the end.
        StepFrames(5, step);
        EXPECT_TRUE(Marks().empty()) << c.unit;
        // The eighth frame makes exactly one second, and both marks come in that frame, progress
        // first.
        StepFrames(1, step);
        EXPECT_EQ(Marks(), (std::vector<std::string>{"reached", "done"})) << c.unit;
        EXPECT_NEAR(c.read(object->transform()).x, c.target.x, 1e-4f) << c.unit;
        EXPECT_NEAR(c.read(object->transform()).z, c.target.z, 1e-4f) << c.unit;
    }
}

TEST_F(StoryTransformUnitsTest, TimeZeroWaitsOneFrameThenPutsTheFinalValue) {
    object->transform()->SetLocalScale({2, 2, 2});
    // Both scales left at their defaults: the object is held at scale 0.
    runner.Run("ChangeScaleStoryTimeUnit", {{"Time", 0}}, Object());
    // Run alone must not touch the scale. The 2 set above differs from the final 0, so an early
    // write would show.
    EXPECT_EQ(object->transform()->localScale(), (Vec3{2, 2, 2}));
    EXPECT_TRUE(Marks().empty());
    StepFrames(1);
    EXPECT_EQ(object->transform()->localScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(Marks(), (std::vector<std::string>{"reached", "done"}));
}

TEST_F(StoryTransformUnitsTest, TransformAnimationMovesTheUnconnectedTargetsToZeroToo) {
    object->transform()->SetPosition({1, 1, 1});
    object->transform()->SetEulerAngles({0, 0, 30});
    object->transform()->SetLocalScale({2, 2, 2});
    // Only the position gets a target. Rotation and scale keep their default targets of zero, so
    // the object also turns back and shrinks to nothing.
    runner.Run("TransformAnimationStoryTimeAction", {{"Target Position", {5, 0, 0}}}, Object());
    // A little more than the default time of one second.
    StepSeconds(1.1);
    EXPECT_EQ(object->transform()->position(), (Vec3{5, 0, 0}));
    EXPECT_NEAR(object->transform()->eulerAngles().z, 0, 1e-3f);
    EXPECT_EQ(object->transform()->localScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(Marks().back(), "done");
}

TEST_F(StoryTransformUnitsTest, HalfWayUpAParabolaIsItsTopAndFiresTheProgress) {
    const float step = 0.125f;
    object->transform()->SetPosition({0, 1, 0});
    runner.Run("ParabolaMoveStoryTimeUnit",
               {{"Time", 2}, {"Target Position", {4, 1, 0}}, {"Height", 2}, {"ProgressRequired", 0.5}}, Object());
    // No frame is stepped before Run here. Seven frames are 0.875 s of 2 s, a share of 0.4375,
    // still below the required 0.5.
    StepFrames(7, step);
    EXPECT_TRUE(Marks().empty());
    // The eighth frame makes 1 s, exactly half way, so the progress fires but not the completion.
    StepFrames(1, step);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"reached"}));
    EXPECT_NEAR(object->transform()->position().x, 2, 1e-4f);
    // The height is added to the line between start and target: 1 + 2 = 3 at the top.
    EXPECT_NEAR(object->transform()->position().y, 3, 1e-4f);
    // Sixteen frames in all make the full 2 s.
    StepFrames(8, step);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"reached", "done"}));
    EXPECT_EQ(object->transform()->position(), (Vec3{4, 1, 0}));
}

TEST_F(StoryTransformUnitsTest, OpacityReadsItsCurveAtTheElapsedSecondsAndKeepsTheColour) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->material()->SetColor(Color(1, 0.5f, 0.25f, 1));
    // The child starts at another opacity, which shows that the fade reaches renderers below the
    // object and brings them to the same target.
    GameObject* child = GameObject::Create("Child", object->transform());
    auto* childRenderer = child->AddComponent<SpriteRenderer>();
    childRenderer->material()->SetColor(Color(0, 1, 0, 0.5f));
    // A curve over [0, 1] on a 2-second fade: the target is reached after one second and held.
    runner.Run("ChangeOpacityStoryTimeAction",
               {{"Time", 2}, {"Target Opacity", 0}, {"Opacity Curve", {{0, 0}, {1, 1}}}}, Object());
    // At 1.05 s the curve is past its last key. Read by share of the time it would be at 0.525 and
    // the object still about half visible.
    StepSeconds(1.05);
    EXPECT_NEAR(renderer->material()->color().a, 0, 1e-4f);
    EXPECT_NEAR(childRenderer->material()->color().a, 0, 1e-4f);
    // The target is reached, but the unit completes only after its full 2 s.
    EXPECT_TRUE(Marks().empty());
    StepSeconds(1);
    EXPECT_EQ(Marks().back(), "done");
    Color c = renderer->material()->color();
    EXPECT_EQ((Vec3{c.r, c.g, c.b}), (Vec3{1, 0.5f, 0.25f}));
}

TEST_F(StoryTransformUnitsTest, WithoutAnObjectTheUnitGoesOnAtOnce) {
    // With no binding the object port stays empty; both outputs must fire inside Run, without a
    // frame.
    runner.Run("ChangePositionStoryTimeUnit");
    EXPECT_EQ(Marks(), (std::vector<std::string>{"reached", "done"}));
}

TEST_F(StoryTransformUnitsTest, AnObjectDestroyedMidAnimationEndsItWithoutCompletion) {
    runner.Run("ChangePositionStoryTimeUnit", {{"Target Position", {8, 0, 0}}}, Object());
    StepFrames(3);
    // Destroyed in the middle of the one-second move; the object pointer is not used again after
    // this.
    DestroyImmediate(object);
    // Long enough for the move to have completed if it were still running.
    StepSeconds(1.5);
    EXPECT_TRUE(Marks().empty());
}

TEST_F(StoryTransformUnitsTest, TheStorysEndStopsItsAnimationsWithoutCompletingThem) {
    runner.Run("ChangePositionStoryTimeUnit", {{"Target Position", {8, 0, 0}}}, Object());
    StepFrames(3);
    // Taken before the story ends, so that any later movement would show.
    const Vec3 stopped = object->transform()->position();
    runner.services->EndStoryTime({});
    StepSeconds(1.5);
    EXPECT_EQ(object->transform()->position(), stopped);
    // Neither output may fire: ending the story drops the rest of the graph instead of hurrying it
    // to its end.
    EXPECT_TRUE(Marks().empty());
}
