/*
 * Checks the components that choose a creature's clips for walking, looking and facial emotion,
 * and the one that places its shadow. The tests share one cat skeleton and read back what each
 * track plays, so a decision is judged by its visible result. Lists hold a single clip each, which
 * takes chance out of the weighted picks. Components are set up in order: the lists are filled
 * first, then Init is called, then the update calls follow.
 */
#include <string>
#include <vector>

#include "creatures/animation/EmotionController.h"
#include "creatures/animation/LookController.h"
#include "creatures/animation/ShadowController.h"
#include "creatures/animation/WalkController.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/support/CreatureFixture.h"

namespace {

class ControllersTest : public CreatureFixture {
protected:
    ControllersTest() {
        object = MakeSkeletonObject("creature", "animals/cat");
        skeleton = object->GetComponent<engine::SkeletonAnimation>();
    }
    // A track without an entry gives a blank name, so tests can check that nothing was started
    // without handling a null entry.
    std::string Playing(int track) {
        auto entry = skeleton->state()->GetCurrent(track);
        return entry ? entry->animationName() : "";
    }
    // Clips are assigned so that the tested choices can be told apart by name. The right side has
    // its own walk, run, stop and turn clips, while left walk and run share one idle clip and
    // jump/fly serves four lists. Only checks on the right side can therefore tell walking from
    // running.
    WalkController* MakeWalk() {
        auto* walk = object->AddComponent<WalkController>();
        walk->runSpeed = 4;
        walk->stopSpeed = 2;
        walk->startSpeed = 2;
        walk->minTimeScale = 0.25f;
        walk->stayRefs = {{"idle/bodyFrontIdle01", 1}};
        walk->walkRightRefs = {{"movement/bodyRightWalk01", 1}};
        walk->runRightRefs = {{"movement/bodyRightRun01", 1}};
        walk->walkLeftRefs = walk->runLeftRefs = {{"idle/bodyLeftIdle01", 1}};
        walk->stopRightRefs = {{"jump/start", 1}};
        walk->turnRightRefs = {{"jump/endStrict", 1}};
        walk->startLeftRefs = walk->startRightRefs = walk->stopLeftRefs = walk->turnLeftRefs = {{"jump/fly", 1}};
        walk->Init();
        return walk;
    }
    engine::GameObject* object;
    engine::SkeletonAnimation* skeleton;
};

TEST_F(ControllersTest, WalkPicksStayWalkOrRunBySpeedWithTimeScale) {
    WalkController* walk = MakeWalk();
    walk->UpdateMovementAnimation(0, 0);
    auto stay = walk->trackEntry;
    EXPECT_EQ(Playing(0), "idle/bodyFrontIdle01");
    walk->UpdateMovementAnimation(0, 0);
    // The same entry must survive a repeated call; a new one would restart the idle clip on each
    // update.
    EXPECT_EQ(walk->trackEntry, stay);

    struct Case {
        float speed;
        const char* animation;
        float timeScale;
    };
    // Half of runSpeed already counts as running at full speed; just above it the scale drops.
    const Case cases[] = {{1, "movement/bodyRightWalk01", 0.5f}, {2, "movement/bodyRightRun01", 1},
                          {2.2f, "movement/bodyRightRun01", 0.25f}, {3, "movement/bodyRightRun01", 0.5f},
                          {4, "movement/bodyRightRun01", 1}, {0.1f, "movement/bodyRightWalk01", 0.25f}};
    for (const Case& c : cases) {
        walk->UpdateMovementAnimation(c.speed, c.speed);
        EXPECT_EQ(Playing(0), c.animation) << c.speed;
        EXPECT_NEAR(walk->trackEntry->timeScale, c.timeScale, 1e-4) << c.speed;
    }
}

TEST_F(ControllersTest, ATurnAtSpeedQueuesStopThenTurnAndWalksOnlyAfterThem) {
    WalkController* walk = MakeWalk();
    walk->UpdateMovementAnimation(4, 4);
    // Opposite signs in the two arguments make this a turn at speed. The old direction was right,
    // so the right-hand stop and turn clips are queued, followed by a start clip from the shared
    // jump/fly list.
    walk->UpdateMovementAnimation(-4, 4);
    EXPECT_EQ(Playing(0), "jump/start");
    ASSERT_TRUE(skeleton->state()->GetCurrent(0)->next());
    EXPECT_EQ(skeleton->state()->GetCurrent(0)->next()->animationName(), "jump/endStrict");
    EXPECT_EQ(skeleton->state()->GetCurrent(0)->next()->next()->animationName(), "jump/fly");
    EXPECT_TRUE(walk->isPlayingExtraAnimations);
    // An update during the queue is ignored: without the flag it would replace the stop clip with
    // a walk to the left.
    walk->UpdateMovementAnimation(-1, -1);
    EXPECT_EQ(Playing(0), "jump/start");
    StepSeconds(2);
    EXPECT_FALSE(walk->isPlayingExtraAnimations);
    walk->UpdateMovementAnimation(1, 1);
    EXPECT_EQ(Playing(0), "movement/bodyRightWalk01");
}

TEST_F(ControllersTest, BirdsStepOnlyOnBirdstepsAndOthersOnlyOnSteps) {
    for (bool bird : {false, true}) {
        WalkController* walk = MakeWalk();
        int steps = 0;
        // A second Init supplies the step callback and the bird flag that MakeWalk left out. The
        // counts show that the walk clip raises the step for ordinary animals and the run clip the
        // one for birds: 1 then 1 without the flag, 0 then 1 with it.
        walk->Init([&] { ++steps; }, nullptr, bird);
        walk->controller->SetAnimation("movement/bodyRightWalk01", 0, false);
        StepSeconds(0.4);
        EXPECT_EQ(steps, bird ? 0 : 1);
        walk->controller->SetAnimation("movement/bodyRightRun01", 0, false);
        StepSeconds(0.4);
        EXPECT_EQ(steps, 1) << bird;
        // The callback refers to steps, which ends with this pass, and the skeleton is shared by
        // both passes. The component has to go now, not at the end of the frame.
        engine::DestroyImmediate(walk);
    }
}

TEST_F(ControllersTest, LookAnglesPickTwoDiagonalsAndTheirBlend) {
    struct Case {
        float angle;
        int i1, i2;
        float mix;
    };
    // Diagonals 0 to 3 sit at 45, 135, -135 and -45 degrees. i1 is the nearest, i2 the neighbour
    // on the other side of the angle, and mix is the distance from i1 divided by 45. For 60 that
    // is 15 / 45 = 1/3 toward index 1; for -100 it is 35 / 45 = 7/9 from index 2 toward 3.
    const Case cases[] = {{90, 1, 0, 1},    {45, 0, 3, 0},     {60, 0, 1, 1.0f / 3}, {0, 0, 3, 1},
                          {-30, 3, 0, 1.0f / 3}, {-100, 2, 3, 7.0f / 9}, {170, 1, 2, 7.0f / 9}, {-170, 2, 1, 7.0f / 9}};
    for (const Case& c : cases) {
        LookController::Choice choice = LookController::Choose(c.angle);
        EXPECT_EQ(choice.i1, c.i1) << c.angle;
        EXPECT_EQ(choice.i2, c.i2) << c.angle;
        EXPECT_NEAR(choice.mix, c.mix, 1e-5) << c.angle;
    }
    auto* look = object->AddComponent<LookController>();
    look->bodyTurnRefs = {{"idle/bodyFrontIdle01", 1}, {"idle/bodyFrontIdle02", 1}, {"idle/bodyRightIdle01", 1},
                          {"idle/bodyLeftIdle01", 1}};
    look->Init();
    object->transform()->SetPosition({1, 0, 0});
    // Index 0 on track 0 is "already shown" at first, so only track 1 is set.
    look->RotateAt({1, 0.2f, 0});
    EXPECT_EQ(Playing(0), "");
    EXPECT_EQ(Playing(1), "idle/bodyLeftIdle01");
    look->RotateAt({0, 1, 0});
    EXPECT_EQ(Playing(0), "idle/bodyFrontIdle02");
    EXPECT_EQ(Playing(1), "idle/bodyFrontIdle01");
    // Straight up is 90 degrees, where mix is 1. The alpha is then one half, so the two diagonals
    // weigh the same midway between them.
    EXPECT_FLOAT_EQ(look->animationForBlending->alpha, 0.5f);
}

TEST_F(ControllersTest, EmotionsChangeOnlyOnAChangeAndEndOnTheEmptyFace) {
    auto* emotions = object->AddComponent<EmotionController>();
    emotions->faceNeutralRefs = {{"face/neutral", 1}};
    emotions->faceEmptyRefs = {{"face/empty", 1}};
    emotions->facePositiveRefs = emotions->faceNegativeRefs = {{"face/talk", 1}};
    emotions->Init();
    // Empty is already the current emotion at the start, so asking for it sets nothing on the face
    // track.
    emotions->UpdateEmotions(Emotion::Empty);
    EXPECT_EQ(Playing(2), "");
    emotions->UpdateEmotions(Emotion::Neutral);
    auto first = skeleton->state()->GetCurrent(2);
    emotions->UpdateEmotions(Emotion::Neutral);
    EXPECT_EQ(skeleton->state()->GetCurrent(2), first);
    bool called = false;
    emotions->End(false, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(Playing(2), "face/empty");
    EXPECT_EQ(emotions->currentEmotion, Emotion::Empty);
    // The answer comes from the scripted draw and not from the current emotion, which is still
    // Empty at this point.
    random->PushInt(2);
    EXPECT_EQ(emotions->GetCurrentEmotion(), Emotion::Negative);
}

TEST_F(ControllersTest, ShadowsFollowTheFloorAndGoWithTheirCreature) {
    engine::GameObject* shadow = engine::GameObject::Create("shadow");
    shadow->AddComponent<ShadowController>()->Init(object->transform(), "cat");
    engine::GameObject* idle = engine::GameObject::Create("idle shadow");
    idle->AddComponent<ShadowController>();
    idle->transform()->SetPosition({5, 5, 5});
    object->transform()->SetPosition({2, 3, 4});
    StepFrames(1);
    EXPECT_EQ(shadow->name(), "cat_Shadow");
    EXPECT_NEAR(shadow->transform()->position().x, 2, 1e-5);
    // The height follows z alone: 4 * 0.36397022 is about 1.456. The creature's own y of 3 is
    // ignored, so the shadow stays on the floor when the creature is in the air.
    EXPECT_NEAR(shadow->transform()->position().y, 4 * 0.36397022f, 1e-5);
    EXPECT_NEAR(shadow->transform()->position().z, 4, 1e-5);
    // The shadow is expected to be destroyed, so a Ref that turns empty is needed; the raw pointer
    // could not be tested afterwards.
    engine::Ref<engine::GameObject> shadowRef(shadow);
    engine::Destroy(object);
    StepFrames(2);
    EXPECT_FALSE(shadowRef);
    EXPECT_EQ(idle->transform()->position().y, 5);
}

}  // namespace
