/*
 * Drives the story runner's timed moves through stepped frames and checks where objects stand part
 * way and after the end. Tests start moves through one shared runner, advance time, then read the
 * transforms and the flags that the callbacks set. The last test also opens a story, to see what
 * skipping it does to a move under way and to objects the runner spawned.
 */
#include <gtest/gtest.h>

#include "tests/story/StoryRunFixture.h"
#include "engine/core/Resources.h"

using namespace storytest;
using engine::GameObject;
using engine::Vec3;

namespace {

class StoryMotionTest : public StoryRunFixture {
protected:
    // Starts the house on the first call if the test has not done so; later calls reach the same
    // manager's runner.
    StoryTimeRunner* Runner() {
        if (!manager_) StartHouse();
        return manager_->Runner();
    }
    GameObject* Thing() { return GameObject::Create("Thing"); }
};

}  // namespace

TEST_F(StoryMotionTest, MovesFollowTheirCurveEndExactlyOnTheTargetAndReportProgressToOne) {
    struct Case {
        const char* what;
        float time;
        double checkAt;
        Vec3 expectedThen;
    };
    const auto linear = engine::AnimationCurve::Linear(0, 0, 1, 1);
    const Case cases[] = {
        {"halfway along a linear second", 1, 0.5, {5, 0, 0}},
        {"no time: the target after one frame", 0, 1.0 / 60, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        GameObject* thing = Thing();
        bool done = false;
        float lastProgress = -1;
        Runner()->ChangePosition(thing->transform(), {0, 0, 0}, {10, 0, 0}, linear, c.time, [&] { done = true; },
                                 [&](float p) { lastProgress = p; });
        // At 10 units a second the 0.25 tolerance allows 0.025 s of drift, about one and a half
        // frames at 60 a second.
        StepSeconds(c.checkAt);
        EXPECT_NEAR(thing->transform()->position().x, c.expectedThen.x, 0.25f) << c.what;
        StepSeconds(c.time + 0.1);
        EXPECT_TRUE(done) << c.what;
        EXPECT_EQ(lastProgress, 1) << c.what;
        EXPECT_EQ(thing->transform()->position(), (Vec3{10, 0, 0})) << c.what;
    }

    GameObject* scaled = Thing();
    Runner()->ChangeScale(scaled->transform(), {1, 1, 1}, {2, 2, 2}, linear, 0.5f, {}, {});
    GameObject* turned = Thing();
    Runner()->ChangeRotation(turned->transform(), {0, 0, 0}, {0, 0, 90}, linear, 0.5f, {}, {});
    GameObject* all = Thing();
    Runner()->AnimateTransform(all->transform(), {3, 0, 0}, {0, 0, 45}, {2, 1, 1}, linear, linear, linear, 0.5f, {}, {});
    // Outlasts the 0.5 s moves. Positions and scales must then match exactly, while angles read
    // back from a rotation get a small tolerance for rounding.
    StepSeconds(0.6);
    EXPECT_EQ(scaled->transform()->localScale(), (Vec3{2, 2, 2}));
    EXPECT_NEAR(turned->transform()->rotation().eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(all->transform()->position(), (Vec3{3, 0, 0}));
    EXPECT_NEAR(all->transform()->rotation().eulerAngles().z, 45, 1e-3);
    EXPECT_EQ(all->transform()->localScale(), (Vec3{2, 1, 1}));
}

TEST_F(StoryMotionTest, AParabolaPeaksAtItsHeightHalfWay) {
    GameObject* thing = Thing();
    // The move takes no start argument, so it begins here. Both ends have y = 1, which puts the
    // peak at 1 + 2 = 3.
    thing->transform()->SetPosition({0, 1, 0});
    bool done = false;
    Runner()->ParabolaMove(thing->transform(), {4, 1, 2}, 2, 1, [&] { done = true; }, {});
    StepSeconds(0.5);
    const Vec3 middle = thing->transform()->position();
    EXPECT_NEAR(middle.x, 2, 0.1f);
    EXPECT_NEAR(middle.y, 1 + 2, 0.05f);  // 4 · height · t · (1 − t) at t = ½
    EXPECT_NEAR(middle.z, 1, 0.05f);
    StepSeconds(0.6);
    EXPECT_TRUE(done);
    EXPECT_EQ(thing->transform()->position(), (Vec3{4, 1, 2}));
}

TEST_F(StoryMotionTest, AMoveWhoseObjectGoesEndsWithoutCompletionAndTheStoryEndStopsMovesAndClearsItsObjects) {
    // Set up before the first Runner() call, because that call starts the house.
    Graph("Long", R"({"units": [{"id": "start", "type": "Start"}]})");
    Story("1_Long", "Long");
    GameObject* thing = Thing();
    bool done = false;
    Runner()->ChangePosition(thing->transform(), {}, {1, 0, 0}, engine::AnimationCurve::Linear(0, 0, 1, 1), 1,
                             [&] { done = true; }, {});
    StepSeconds(0.3);
    engine::Destroy(thing);
    // Passes the move's planned end (1.3 s against 1 s), so a late completion would show.
    StepSeconds(1);
    EXPECT_FALSE(done);

    StoryTimeManager* house = manager_;
    // Opening the story costs one unit.
    CurrencyManager::Instance->SetCurrency("reward", 1);
    ASSERT_TRUE(house->OpenStory("1_Long"));
    StepFrames(2);
    ASSERT_TRUE(Playing());
    GameObject* walker = Thing();
    bool walked = false;
    house->Runner()->ChangePosition(walker->transform(), {}, {5, 0, 0}, engine::AnimationCurve::Linear(0, 0, 1, 1), 2,
                                    [&] { walked = true; }, {});
    engine::Template balloon{"Balloon", [](engine::Transform* parent) { return GameObject::Create("Balloon", parent); }};
    // Held by Ref, which tests false once its object is destroyed; the checks after the skip rely
    // on that.
    engine::Ref<GameObject> spawned = house->Runner()->SpawnObject(&balloon, {1, 2, 0}, {0, 0, 0}, {1, 1, 1});
    // With no template the runner still makes an object, with a default name and the given scale.
    engine::Ref<GameObject> empty = house->Runner()->SpawnObject(nullptr, {0, 0, 0}, {0, 0, 0}, {2, 2, 2});
    ASSERT_TRUE(spawned && empty);
    EXPECT_EQ(spawned->transform()->position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(empty->name(), "NewSpawnedObject");
    EXPECT_EQ(empty->transform()->localScale(), (Vec3{2, 2, 2}));
    StepSeconds(0.5);
    house->Runner()->SkipStoryTime();
    // Brings the total to 2.5 s, beyond the 2 s move, so a walker still short of x = 5 shows the
    // move was stopped.
    StepSeconds(2);
    EXPECT_FALSE(walked);
    EXPECT_LT(walker->transform()->position().x, 5);
    EXPECT_FALSE(spawned);
    EXPECT_FALSE(empty);
}
