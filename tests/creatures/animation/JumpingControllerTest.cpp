/*
 * Checks the flight, landing, sliding and bouncing of a creature and, above all, when callbacks
 * run and with which result. Time advances in fixed steps, and the tests compare positions and
 * recorded results after a known number of frames. A jump that completes reports true; one that is
 * replaced or ended early reports false, and the callback given to End comes after that report.
 * The ends list is shared by several jumps within a test and is cleared between them.
 */
#include <vector>

#include "creatures/animation/JumpingController.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/support/CreatureFixture.h"

namespace {

class JumpingControllerTest : public CreatureFixture {
protected:
    // Frames of 1/8 s add up exactly.
    static constexpr float kStep = 0.125f;

    JumpingControllerTest() {
        object = MakeSkeletonObject("creature", "animals/cat");
        jump = object->AddComponent<JumpingController>();
        jump->jumpStartLeftRefs = jump->jumpStartRightRefs = {{"jump/start", 1}};
        jump->jumpFlyLeftRefs = jump->jumpFlyRightRefs = {{"jump/fly", 1}};
        jump->jumpEndStrictLeftRefs = jump->jumpEndStrictRightRefs = {{"jump/endStrict", 1}};
        jump->jumpEndLeftRefs = jump->jumpEndRightRefs = {{"jump/endSlide", 1}};
        jump->bounceRefs = {{"jump/bounce", 1}};
        // A straight curve and a speed of 2 units per second keep the slide distance easy to work
        // out in the landing test.
        jump->slideCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        jump->slideDistancePerSecond = 2;
        jump->Init();
    }
    engine::Vec3 Position() const { return object->transform()->position(); }

    engine::GameObject* object;
    JumpingController* jump;
    std::vector<bool> ends;
    int groundHits = 0;
};

TEST_F(JumpingControllerTest, DynamicJumpsTakeDistanceOverFiveAtLeast0Point8SecondsAndPeakAt1Point5) {
    for (float distance : {2.0f, 10.0f}) {
        object->transform()->SetPosition({0, 0, 0});
        ends.clear();
        jump->JumpToDynamic({distance, 0, 0}, 10, JumpLandingType::None, false, [&](bool ok) { ends.push_back(ok); },
                            nullptr, true);
        // Two units would take 0.4 s and are raised to 0.8 s; ten units take 2 s. Since 0.8 s is
        // not a whole number of steps, the measured time may be up to one step too long.
        const float time = std::max(distance / 5, 0.8f);
        int frames = 0;
        float highest = 0;
        while (ends.empty() && frames < 100) {
            StepFrames(1, kStep);
            ++frames;
            highest = std::max(highest, Position().y);
        }
        EXPECT_NEAR(frames * kStep, time, kStep + 1e-4) << distance;
        // The peak is only sampled once a frame. For the 0.8 s jump the nearest sample to the
        // middle is at 0.375 s and not 0.4 s, hence the tolerance.
        EXPECT_NEAR(highest, 1.5f, 0.02f) << distance;
        EXPECT_EQ(ends, std::vector<bool>{true});
        EXPECT_FLOAT_EQ(jump->GetProgress(), -1);
    }
}

TEST_F(JumpingControllerTest, TheArcPeaksHalfWayAndLandsExactlyOnTheEnd) {
    object->transform()->SetPosition({0, 1, 0});
    jump->JumpToInstant({4, 1, -2}, 1, 2, JumpLandingType::None, false, [&](bool ok) { ends.push_back(ok); }, nullptr);
    StepFrames(4, kStep);
    EXPECT_FLOAT_EQ(jump->GetProgress(), 0.5f);
    EXPECT_NEAR(Position().x, 2, 1e-5);
    // The arc is added to the straight line between start and end. Both ends are at y = 1 and the
    // height is 2, so half way the creature is at 3.
    EXPECT_NEAR(Position().y, 1 + 2, 1e-5);
    EXPECT_NEAR(Position().z, -1, 1e-5);
    StepFrames(4, kStep);
    // Exact comparison is intended: the final position is the requested end and carries no
    // rounding from the steps.
    EXPECT_EQ(Position(), (engine::Vec3{4, 1, -2}));
    EXPECT_EQ(ends, std::vector<bool>{true});
}

TEST_F(JumpingControllerTest, LandingsPlayTheirAnimationsAndGroundHitsReachTheCaller) {
    jump->JumpTo({2, 0, 0}, 0.5f, 1, JumpLandingType::Instant, false, [&](bool ok) { ends.push_back(ok); },
                 [&] { ++groundHits; });
    EXPECT_EQ(object->GetComponent<engine::SkeletonAnimation>()->AnimationName(), "jump/start");
    // JumpTo spends 0.2 s on the start clip before the 0.5 s flight, unlike JumpToInstant; one
    // more step carries it past the touchdown.
    StepSeconds(0.2 + 0.5 + kStep, kStep);
    EXPECT_EQ(object->GetComponent<engine::SkeletonAnimation>()->AnimationName(), "jump/endStrict");
    // Touching down is not the end: the success callback waits until the landing clip has played.
    EXPECT_TRUE(ends.empty());
    StepSeconds(0.5, kStep);
    EXPECT_EQ(groundHits, 1);
    EXPECT_EQ(ends, std::vector<bool>{true});

    // A sliding landing from right to left slides on toward -x after "slideStart".
    ends.clear();
    object->transform()->SetPosition({2, 0, 0});
    jump->JumpToInstant({0, 0, 0}, 0.25f, 1, JumpLandingType::Slide, false, [&](bool ok) { ends.push_back(ok); }, nullptr);
    StepSeconds(2, kStep);
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_LT(Position().x, -0.5f);
    // At 2 units per second, 0.8 units are 0.4 s of sliding. The slide continues in the direction
    // of the jump, past the requested end at x = 0.
    EXPECT_GE(Position().x, -0.8f - 1e-4);
}

TEST_F(JumpingControllerTest, AReplacedJumpReportsFalseOnceAndTheNewOneCompletes) {
    std::vector<int> order;
    // The sign stores the result and the number tells which jump reported it, so one list shows
    // both the order and the outcome.
    jump->JumpToInstant({2, 0, 0}, 1, 1, JumpLandingType::None, false, [&](bool ok) { order.push_back(ok ? 1 : -1); }, nullptr);
    StepFrames(2, kStep);
    jump->JumpToInstant({0, 0, 0}, 0.5f, 1, JumpLandingType::None, false, [&](bool ok) { order.push_back(ok ? 2 : -2); },
                        nullptr);
    StepSeconds(1.5, kStep);
    EXPECT_EQ(order, (std::vector<int>{-1, 2}));
    // With no jump running, End calls back at once and does not repeat the result of the finished
    // jump.
    jump->End(true, [&] { order.push_back(9); });
    EXPECT_EQ(order, (std::vector<int>{-1, 2, 9}));
}

TEST_F(JumpingControllerTest, EndsInstantOrAtTheLandingAndBouncesFollowTheirCurve) {
    jump->JumpToInstant({2, 0, 0}, 1, 1, JumpLandingType::None, false, [&](bool ok) { ends.push_back(ok); }, nullptr);
    StepFrames(2, kStep);
    bool called = false;
    // Passing false lets the flight finish. After 5 of 8 steps nothing has been called; on landing
    // the jump reports false, although it reached its end, because it was asked to stop.
    jump->End(false, [&] { called = true; });
    StepFrames(3, kStep);
    EXPECT_FALSE(called);
    StepSeconds(1, kStep);
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_TRUE(called);

    ends.clear();
    // Zero bounces count as done: the callback runs with true inside the call, before a frame has
    // passed.
    jump->Bounce(0, 1, 1, [&](bool ok) { ends.push_back(ok); }, 0, nullptr, nullptr);
    EXPECT_FALSE(jump->isJumping);
    EXPECT_EQ(ends, std::vector<bool>{true});

    engine::AnimationCurve curve = JumpingController::BounceCurve();
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 0);

    ends.clear();
    int starts = 0;
    float highest = 0;
    jump->Bounce(2, 1, 2, [&](bool ok) { ends.push_back(ok); }, 0, [&] { ++starts; }, nullptr);
    StepFrames(1, kStep);
    // Ending in the first bounce does not cut the series: both bounces still start, then the
    // series reports false and only after that does this callback add its true.
    jump->End(false, [&] { ends.push_back(true); });
    for (int i = 0; i < 20; ++i) {
        StepFrames(1, kStep);
        highest = std::max(highest, Position().y);
    }
    EXPECT_EQ(starts, 2);
    EXPECT_NEAR(highest, 2, 0.05f);
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
    EXPECT_NEAR(Position().y, 0, 1e-5);
}

}  // namespace
