/*
 * Checks the components that put skeletons into a running scene: SkeletonAnimation in the world,
 * SkeletonGraphic in the UI, and the followers and routines that depend on them. A test builds
 * game objects, drives them with engine.Step and reads back positions, track times or logged
 * messages. Order within a frame matters: the skeletons advance, followers take up the new bone
 * positions, and LateProbe sees the result in LateUpdate. Many expected positions rest on walk
 * moving the body 2 units per second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/skeleton/SkeletonFixture.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/core/Engine.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/SkeletonUtilityBone.h"
#include "engine/core/Time.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Runs a check in LateUpdate, the stage right after the skeletons advance.
class LateProbe : public Behaviour {
public:
    // May stay empty, as when the component just owns routines; calling an empty std::function
    // would throw, hence the test in LateUpdate.
    std::function<void()> check;
    void LateUpdate() override {
        if (check) check();
    }
};

class SkeletonAnimationTest : public ::testing::Test {
protected:
    SkeletonAnimation* MakeSkeleton(const char* name, Vec3 position = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go->AddComponent<SkeletonAnimation>(skeletonfixture::Data());
    }
    // GoogleTest builds a new fixture for each test, so each one starts with its own Engine, which
    // outlives the test body's locals.
    Engine engine;
};

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

}  // namespace

TEST_F(SkeletonAnimationTest, AdvancesEachFrameWithItsSkinAnimationAndTimeScales) {
    SkeletonAnimation* cat = MakeSkeleton("cat");
    cat->initialSkinName = "cat";
    cat->loop = true;
    cat->SetAnimationName("walk");
    cat->timeScale = 2;
    // Called after the skin, loop and animation settings; the checks below then find walk current
    // and the cat skin on the body slot.
    cat->Initialize(true);
    EXPECT_EQ(cat->AnimationName(), "walk");
    EXPECT_EQ(cat->skeleton()->FindSlot("body")->attachment()->path, "cat/body");

    Time::SetTimeScale(0.5f);
    std::vector<double> seenInLateUpdate;
    cat->gameObject()->AddComponent<LateProbe>()->check = [&] {
        seenInLateUpdate.push_back(cat->state()->GetCurrent(0)->trackTime());
    };
    for (int i = 0; i < 3; ++i) engine.Step(0.1f);
    ASSERT_EQ(seenInLateUpdate.size(), 3u);
    EXPECT_NEAR(seenInLateUpdate[0], 0.1, 1e-5) << "advanced by 0.1 × 0.5 × 2 before LateUpdate";
    EXPECT_NEAR(seenInLateUpdate[2], 0.3, 1e-5);
    // The two time scales cancel out (0.5 × 2 = 1), so 0.3 s of walk at 2 units per second gives
    // 0.6.
    EXPECT_NEAR(cat->skeleton()->FindBone("body")->x, 0.6f, 1e-4);

    cat->gameObject()->SetActive(false);
    engine.Step(0.1f);
    EXPECT_NEAR(cat->state()->GetCurrent(0)->trackTime(), 0.3, 1e-5) << "an inactive skeleton stands still";

    // One that has never woken (made under an inactive parent) still has a state to set up.
    GameObject* hidden = GameObject::Create("box", cat->transform());
    auto* box = hidden->AddComponent<SkeletonGraphic>(skeletonfixture::Data());
    ASSERT_NE(box->state(), nullptr);
    auto idle = box->state()->SetAnimation(0, "walk", true);
    cat->gameObject()->SetActive(true);
    engine.Step(0.1f);
    // The cat's own factor of 2 does not reach its child: 0.1 × 0.5 = 0.05.
    EXPECT_NEAR(idle->trackTime(), 0.05, 1e-5) << "advances (at the engine's time scale 0.5) once it wakes";
}

TEST_F(SkeletonAnimationTest, SkeletonSpaceMapsThroughTheTransformInTheWorldAndTheUi) {
    SkeletonAnimation* world = MakeSkeleton("world", {3, 2, 5});
    world->transform()->SetLocalScale({2, 2, 1});
    // The eye sits at (0.25, 1.5) in skeleton units: 3 + 2 × 0.25 = 3.5 and 2 + 2 × 1.5 = 5.
    ExpectNear(*world->BoneWorldPosition("eye"), {3.5f, 5, 5});
    ExpectNear(world->SkeletonToWorld(world->WorldToSkeleton({4, 4, 5})), {4, 4, 5});

    GameObject* canvasChild = GameObject::Create("picture");
    auto* picture = canvasChild->AddComponent<SkeletonGraphic>(skeletonfixture::Data());
    ExpectNear(*picture->BoneWorldPosition("eye"), {25, 150, 0});  // 100 canvas units per skeleton unit
    picture->state()->SetAnimation(0, "walk", true);
    engine.Step(0.25f);
    ExpectNear(*picture->BoneWorldPosition("body"), {50, 100, 0});

    testsupport::LogCapture log;
    // An unknown bone gives an empty optional, so a caller unsure of the name has to check before
    // dereferencing.
    EXPECT_FALSE(world->BoneWorldPosition("wing").has_value());
    EXPECT_TRUE(log.Has("Skeleton on \"world\" has no bone \"wing\"")) << log.Dump();
}

// The drawn box covers the shown pieces that have an area, through their bones (turned ones too)
// and the object's transform; hidden pieces and pieces without an area do not count.
TEST_F(SkeletonAnimationTest, DrawnBoundsCoverTheShownPiecesWithAnArea) {
    // An area reads as left, bottom, width and height. The tail's piece covers x 0.5..1.5 and y
    // -0.1..0.1 on its bone, and the 90 degree turn maps (x, y) to (-y, x).
    auto data = SkeletonData::Parse(R"({
      "bones": [ { "name": "root" }, { "name": "body", "parent": "root", "y": 1 },
                 { "name": "tail", "parent": "root", "x": -1, "rotation": 90 } ],
      "slots": [ { "name": "body", "bone": "body", "attachment": "body" },
                 { "name": "tail", "bone": "tail", "attachment": "tail" },
                 { "name": "bubble", "bone": "body", "attachment": "bubble" } ],
      "skins": [ { "name": "default", "attachments": [
        { "slot": "body", "name": "body", "area": [-1, -0.5, 2, 1] },
        { "slot": "tail", "name": "tail", "x": 0.5, "area": [0, -0.1, 1, 0.2] },
        { "slot": "bubble", "name": "bubble" } ] } ] })",
                                    "drawn.json");
    ASSERT_TRUE(data.ok());
    GameObject* go = GameObject::Create("drawn");
    go->transform()->SetPosition({10, 0, 3});
    go->transform()->SetLocalScale({2, 2, 1});
    auto* skeleton = go->AddComponent<SkeletonAnimation>(data.value());
    engine.Step(0.01f);
    auto drawn = skeleton->DrawnBounds();
    ASSERT_TRUE(drawn.has_value());
    // Body: x -1..1, y 0.5..1.5; the tail points up from (-1, 0): x -1.1..-0.9, y 0.5..1.5.
    ExpectNear(drawn->min(), {10 + 2 * -1.1f, 2 * 0.5f, 3});
    // The left edge (10 - 2.2 = 7.8) comes from the tail and the right edge (10 + 2 = 12) from the
    // body, so both pieces must count.
    ExpectNear(drawn->max(), {10 + 2 * 1.0f, 2 * 1.5f, 3});

    // An empty name clears the slot, which leaves the bubble as the one shown piece.
    skeleton->skeleton()->SetAttachment("body", "");
    skeleton->skeleton()->SetAttachment("tail", "");
    EXPECT_FALSE(skeleton->DrawnBounds().has_value()) << "the bubble has no area";
}

TEST_F(SkeletonAnimationTest, RoutineWaitsForCompletionAndIsReleasedWhenTheEntryIsReplaced) {
    SkeletonAnimation* cat = MakeSkeleton("cat");
    auto* owner = cat->gameObject()->AddComponent<LateProbe>();
    struct Outcome {
        long long resumedAt = 0;
        bool complete = false;
    };
    // The coroutine takes entry by value and so shares ownership while suspended; outcome is a
    // reference and must live until the routine has finished. The lambda captures nothing, because
    // captures would live in the lambda object rather than in the coroutine's frame.
    auto wait = [](std::shared_ptr<TrackEntry> entry, Outcome& outcome) -> Routine {
        co_await WaitForComplete(entry);
        outcome.resumedAt = Time::frameCount();
        outcome.complete = entry->isComplete();
    };

    Outcome nod;
    owner->StartRoutine(wait(cat->state()->SetAnimation(0, "nod", false), nod));
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    EXPECT_EQ(nod.resumedAt, 0) << "completes in frame 5, after that frame's routines";
    engine.Step(0.1f);
    EXPECT_EQ(nod.resumedAt, 6);
    EXPECT_TRUE(nod.complete);

    Outcome walk;
    owner->StartRoutine(wait(cat->state()->SetAnimation(0, "walk", true), walk));
    engine.Step(0.1f);
    cat->state()->SetAnimation(0, "blink", false);
    engine.Step(0.1f);
    engine.Step(0.1f);
    // walk plays in frame 7, is disposed in frame 8 after blink replaces it, and the routine
    // resumes in frame 9. Resuming therefore does not prove completion; isComplete tells the two
    // apart.
    EXPECT_EQ(walk.resumedAt, 9) << "released once the replaced entry is disposed";
    EXPECT_FALSE(walk.complete);
}

TEST_F(SkeletonAnimationTest, BoneFollowerSitsOnItsBoneInTheFrameTheSkeletonMoves) {
    SkeletonAnimation* cat = MakeSkeleton("cat", {10, 0, 3});
    cat->state()->SetAnimation(0, "walk", true);
    // On its own track, nod can turn the head while walk moves the body; after 0.25 s it is
    // halfway through.
    cat->state()->SetAnimation(1, "nod", false);
    GameObject* rider = GameObject::Create("rider");
    rider->transform()->SetPosition({0, 0, -1});
    auto* follower = rider->AddComponent<BoneFollower>();
    EXPECT_TRUE(follower->SetBone(cat, "head"));
    follower->followZPosition = false;
    Vec3 seenInLateUpdate;
    rider->AddComponent<LateProbe>()->check = [&] { seenInLateUpdate = rider->transform()->position(); };

    engine.Step(0.25f);
    // walk moved the body to x = 0.5; the head sits 1.5 up; nod has turned it 45°.
    ExpectNear(rider->transform()->position(), {10.5f, 1.5f, -1});
    // LateUpdate already sees the new place, so the rider does not trail its bone by a frame.
    ExpectNear(seenInLateUpdate, {10.5f, 1.5f, -1});
    EXPECT_NEAR(rider->transform()->eulerAngles().z, 45, 1e-3);

    testsupport::LogCapture log;
    follower->boneName = "wing";
    for (int i = 0; i < 3; ++i) engine.Step(0.1f);
    // Three frames with the missing bone log one message, and the rider keeps its last place.
    EXPECT_EQ(log.Count("BoneFollower on \"rider\": skeleton \"cat\" has no bone \"wing\""), 1) << log.Dump();
    ExpectNear(rider->transform()->position(), {10.5f, 1.5f, -1});

    // With a valid name back, the destroyed skeleton is what leaves the follower nothing to
    // follow.
    follower->boneName = "head";
    Destroy(cat->gameObject());
    engine.Step(0.1f);
    Vec3 last = rider->transform()->position();
    engine.Step(0.1f);
    ExpectNear(rider->transform()->position(), last);
    EXPECT_FALSE(follower->skeleton);
}

TEST_F(SkeletonAnimationTest, UtilityBoneOverridesItsBoneOrFollowsIt) {
    SkeletonAnimation* cat = MakeSkeleton("cat");
    cat->state()->SetAnimation(0, "walk", true);
    GameObject* look = GameObject::Create("eyeControl");
    look->transform()->SetPosition({2, 3, 0});
    auto* control = look->AddComponent<SkeletonUtilityBone>();
    control->skeleton = cat;
    control->boneName = "head";
    // Override lets the object drive the bone in world space; Follow works the other way round.
    control->mode = SkeletonUtilityBone::Mode::Override;
    GameObject* marker = GameObject::Create("eyeMarker");
    auto* onEye = marker->AddComponent<SkeletonUtilityBone>();
    onEye->skeleton = cat;
    // The mode is left at its default, which makes the marker follow the eye.
    onEye->boneName = "eye";

    engine.Step(0.25f);
    ExpectNear(*cat->BoneWorldPosition("head"), {2, 3, 0});
    ExpectNear(marker->transform()->position(), {2.25f, 3, 0});  // child bones move with the overridden one

    control->mode = SkeletonUtilityBone::Mode::Follow;
    engine.Step(0.25f);
    // Half a second of walk puts the head at (1, 1.5), so the earlier override to (2, 3) leaves no
    // trace in the pose.
    ExpectNear(look->transform()->position(), {1, 1.5f, 0});  // follows the animated head again
}
