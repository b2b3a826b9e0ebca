/*
 * Tests the easing functions and the tween manager that animates values and transforms over
 * frames. The ease tests call the functions directly. The others start tweens through the manager,
 * step the engine by fixed frames and then compare values, callback counts and handle states.
 * Expected numbers follow from elapsed time, so a changed duration, delay or step size needs them
 * worked out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"
#include "engine/curve/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

// One ease with its expected results. The order of the values must match the points array in the
// test that reads the table.
struct EaseRow {
    Ease ease;
    float values[5];  // at 0.1, 0.25, 0.5, 0.75, 0.9
};

// The standard formulas, worked out independently (easings.net forms of Penner's equations).
const EaseRow kEaseTable[] = {
    {Ease::Linear, {0.1f, 0.25f, 0.5f, 0.75f, 0.9f}},
    {Ease::InSine, {0.01231166f, 0.07612047f, 0.2928932f, 0.6173166f, 0.8435655f}},
    {Ease::OutSine, {0.1564345f, 0.3826834f, 0.7071068f, 0.9238795f, 0.9876883f}},
    {Ease::InOutSine, {0.02447174f, 0.1464466f, 0.5f, 0.8535534f, 0.9755283f}},
    {Ease::InOutQuad, {0.02f, 0.125f, 0.5f, 0.875f, 0.98f}},
    {Ease::InCubic, {0.001f, 0.015625f, 0.125f, 0.421875f, 0.729f}},
    {Ease::OutCubic, {0.271f, 0.578125f, 0.875f, 0.984375f, 0.999f}},
    {Ease::InOutCubic, {0.004f, 0.0625f, 0.5f, 0.9375f, 0.996f}},
    {Ease::OutQuart, {0.3439f, 0.6835938f, 0.9375f, 0.9960938f, 0.9999f}},
    {Ease::InExpo, {0.001953125f, 0.005524272f, 0.03125f, 0.1767767f, 0.5f}},
    {Ease::OutExpo, {0.5f, 0.8232233f, 0.96875f, 0.9944757f, 0.9980469f}},
    {Ease::InCirc, {0.005012563f, 0.03175416f, 0.1339746f, 0.3385622f, 0.5641101f}},
    {Ease::OutCirc, {0.4358899f, 0.6614378f, 0.8660254f, 0.9682458f, 0.9949874f}},
    {Ease::InOutCirc, {0.01010205f, 0.0669873f, 0.5f, 0.9330127f, 0.9898979f}},
    {Ease::InBack, {-0.01431422f, -0.06413656f, -0.0876975f, 0.1825903f, 0.591172f}},
    {Ease::OutBack, {0.408828f, 0.8174097f, 1.087697f, 1.064137f, 1.014314f}},
    {Ease::OutElastic, {1.25f, 0.9116117f, 1.015625f, 1.005524f, 0.9980469f}},
    {Ease::OutBounce, {0.075625f, 0.4726562f, 0.765625f, 0.9726562f, 0.988125f}},
};

class TweenTest : public testsupport::EngineTest {
protected:
    // Ten steps make one second, so Step(5) is half of a one-second tween. The expected values
    // below are written for this size.
    static constexpr float kStep = 0.1f;
    void Step(int frames = 1) { StepFrames(frames, kStep); }
    TweenManager& tweens = Tweens();
};

// An empty component, used where a test needs a tween to belong to a component rather than to a
// transform.
class Target : public Behaviour {};

}  // namespace

// Runs each table row through both ends, five inner points and two points outside the range. The
// trace prints the ease's number to tell which row failed.
TEST(TweenEase, MatchesTheStandardFormulas) {
    const float points[5] = {0.1f, 0.25f, 0.5f, 0.75f, 0.9f};
    for (const EaseRow& row : kEaseTable) {
        SCOPED_TRACE(static_cast<int>(row.ease));
        EXPECT_FLOAT_EQ(EaseValue(row.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(row.ease, 1.0f), 1.0f);
        // The table holds about seven digits, so the inner points get a small tolerance, while the
        // ends are compared as equal floats.
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(EaseValue(row.ease, points[i]), row.values[i], 2e-6f) << points[i];
        // Progress outside 0..1 is clamped, so no ease returns NaN or runs past its end.
        EXPECT_FLOAT_EQ(EaseValue(row.ease, -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(row.ease, 1.5f), 1.0f);
    }
}

TEST(TweenEase, CurveDrivenEaseFollowsItsCurve) {
    // The middle key is 2, above the end value, which shows that an ease's result may overshoot
    // even though its input is limited to 0..1.
    AnimationCurve hump{{0, 0}, {0.5f, 2}, {1, 1}};
    EXPECT_FLOAT_EQ(EaseValue(hump, 0.5f), 2.0f);
    EXPECT_FLOAT_EQ(EaseValue(hump, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(EaseValue(AnimationCurve{}, 0.3f), 0.3f);  // no keys: linear
}

TEST_F(TweenTest, ValueFollowsTheEaseOverSteppedFramesAndCompletesOnce) {
    std::vector<float> values;
    int completions = 0;
    TweenHandle tween = tweens.Value(0.0f, 10.0f, [&](float v) { values.push_back(v); },
                                     {.duration = 1, .ease = Ease::InOutSine, .onComplete = [&] { ++completions; }});
    ASSERT_TRUE(tween);
    Step(5);
    ASSERT_EQ(values.size(), 5u);
    EXPECT_NEAR(values[4], 5.0f, 1e-4f);
    // The second frame is at 0.2 s of 1 s, so the ease gives 0.0954915 of the distance to 10.
    EXPECT_NEAR(values[1], 10 * 0.0954915f, 1e-4f);  // InOutSine(0.2)
    Step(5);
    EXPECT_FLOAT_EQ(values.back(), 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsRunning());
    Step(3);
    // Ten frames gave ten values, the last being the end value. The three extra frames add neither
    // a value nor a completion.
    EXPECT_EQ(values.size(), 10u);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, SixtiethSecondFramesEndOnTheExpectedFrame) {
    // A 0.35 s window scale at 60 frames a second ends on frame 21, not 22.
    Transform* window = GameObject::Create("window")->transform();
    window->SetLocalScale({0, 0, 0});
    bool opened = false;
    tweens.Scale(window, {1, 1, 0}, {.duration = 0.35f, .ease = Ease::OutExpo, .onComplete = [&] { opened = true; }});
    // Twenty frames are about 0.333 s, just short of 0.35. The next reaches 21/60 = 0.35 s, where
    // rounding in the summed frame times must not cost one more frame.
    StepFrames(20, kFrame);
    EXPECT_FALSE(opened);
    StepFrames(1, kFrame);
    EXPECT_TRUE(opened);
    EXPECT_EQ(window->localScale(), (Vec3{1, 1, 0}));
}

TEST_F(TweenTest, DelayWaitsAndStartValuesAreReadAfterIt) {
    Transform* box = GameObject::Create("box")->transform();
    int updates = 0;
    // The delay comes before the duration, so the move ends at 1.5 s. During the wait even
    // onUpdate is silent.
    tweens.MoveLocal(box, {10, 0, 0}, {.duration = 1, .delay = 0.5f, .onUpdate = [&](float) { ++updates; }});
    Step(4);
    EXPECT_EQ(updates, 0);
    box->SetLocalPosition({4, 0, 0});  // moved by someone else during the delay
    Step(6);                           // 0.5 s into the play
    // The start is read as 4 when the delay ends, so halfway to 10 is 7. A start read at creation
    // would have been 0 and given 5.
    EXPECT_NEAR(box->localPosition().x, 7.0f, 1e-4f);
    Step(5);
    EXPECT_FLOAT_EQ(box->localPosition().x, 10.0f);
}

// Each ping-pong leg counts as one play: two loops go out and back and finish at the start value,
// three finish at the end value.
TEST_F(TweenTest, CountedLoopsRestartAndPingPongComesBack) {
    struct Case {
        int loops;
        bool pingPong;
        std::vector<float> expected;  // every 0.5 s
    };
    const Case cases[] = {
        {3, false, {5, 0, 5, 0, 5, 10, 10}},  // the last play ends at the end value
        {2, true, {5, 10, 5, 0, 0, 0, 0}},    // there and back
        {3, true, {5, 10, 5, 0, 5, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops * 10 + c.pingPong);
        // Lies outside the tween's 0..10 range, so a tween that never reported could not pass for
        // one at its start.
        float value = -1;
        int completions = 0;
        // The callbacks refer to locals of this loop pass, so the tween must finish within it.
        // Seven samples cover 3.5 s, longer than the longest case of 3 s.
        tweens.Value(0.0f, 10.0f, [&](float v) { value = v; },
                     {.duration = 1, .loops = c.loops, .pingPong = c.pingPong, .onComplete = [&] { ++completions; }});
        for (size_t i = 0; i < c.expected.size(); ++i) {
            Step(5);
            // A restart lands on the new play's first frame, which shows the start value.
            EXPECT_NEAR(value, c.expected[i], 1e-3f) << "at " << (i + 1) * 0.5 << " s";
        }
        EXPECT_EQ(completions, 1);
    }
}

// Ten steps make one leg, so the samples fall on the turning points, alternating between 1.1 and
// 1.
TEST_F(TweenTest, EndlessPingPongPulseRunsUntilCompleted) {
    Transform* bubble = GameObject::Create("bubble")->transform();
    int completions = 0;
    TweenHandle pulse = tweens.Scale(bubble, Vec3::one() * 1.1f,
                                     {.duration = 1, .loops = TweenDef::kInfiniteLoops, .pingPong = true,
                                      .onComplete = [&] { ++completions; }});
    const float expected[] = {1.1f, 1.0f, 1.1f, 1.0f, 1.1f};
    for (float scale : expected) {
        Step(10);
        EXPECT_NEAR(bubble->localScale().x, scale, 1e-4f);
    }
    // Now 5.5 s in, halfway through the sixth leg, which heads back to 1. That is why Complete
    // leaves the scale at 1 and not 1.1.
    Step(5);
    EXPECT_TRUE(pulse.IsRunning());
    EXPECT_EQ(completions, 0);
    pulse.Complete();  // ends the current leg (on its way back to 1)
    EXPECT_NEAR(bubble->localScale().x, 1.0f, 1e-5f);
    // After both calls onComplete must have run exactly once.
    pulse.Complete();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(pulse.IsRunning());
}

// Tries five ways of cancelling on the same pair of tweens, one that moves a transform and one
// that reports a value on behalf of a component. Every way must stop both without completing
// either.
TEST_F(TweenTest, CancelledTweenNeverCompletes) {
    enum class How { Handle, Id, TargetObject, Transform, All };
    for (How how : {How::Handle, How::Id, How::TargetObject, How::Transform, How::All}) {
        SCOPED_TRACE(static_cast<int>(how));
        GameObject* node = GameObject::Create("node");
        Target* owner = node->AddComponent<Target>();
        int completions = 0, valueUpdates = 0;
        TweenHandle move = tweens.Move(node->transform(), {5, 0, 0}, {.duration = 1, .onComplete = [&] { ++completions; }});
        // Naming the owner as target ties a plain value tween to an object, so it can be found and
        // cancelled through that object.
        TweenHandle value = tweens.Value(0.0f, 1.0f, [&](float) { ++valueUpdates; },
                                         {.duration = 1, .target = owner, .onComplete = [&] { ++completions; }});
        Step(3);
        switch (how) {
            case How::Handle: move.Cancel(); value.Cancel(); break;
            case How::Id: tweens.Cancel(move.id()); tweens.Cancel(value.id()); break;
            case How::TargetObject: tweens.Cancel(node); break;  // the node's components' tweens too
            // The two tweens have different targets, the transform and the component, so each is
            // cancelled through its own.
            case How::Transform: tweens.Cancel(node->transform()); tweens.Cancel(owner); break;
            case How::All: tweens.CancelAll(); break;
        }
        EXPECT_FALSE(move.IsRunning());
        EXPECT_FALSE(value.IsRunning());
        float stoppedAt = node->transform()->position().x;
        // Two seconds, twice the duration, so a tween that had survived would have completed by
        // now. The value count stays at the three frames before the cancel.
        Step(20);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(valueUpdates, 3);
        EXPECT_FLOAT_EQ(node->transform()->position().x, stoppedAt);
        // Each pass builds its own node, and this one is removed before the next begins.
        DestroyImmediate(node);
    }
}

TEST_F(TweenTest, CancelWithCompleteJumpsToTheEndAndCompletesOnce) {
    Transform* box = GameObject::Create("box")->transform();
    int completions = 0;
    TweenHandle move = tweens.Move(box, {5, 0, 0}, {.duration = 1, .onComplete = [&] { ++completions; }});
    Step(2);
    // The true argument asks for completion: the box jumps from 0.2 s of the move straight to its
    // end.
    tweens.Cancel(box, true);
    EXPECT_EQ(box->position(), (Vec3{5, 0, 0}));
    // The handle now refers to a finished tween, so neither call may complete it again.
    move.Complete();
    move.Cancel();
    Step(10);
    EXPECT_EQ(completions, 1);
}

// Covers both ways a tween is tied to an object, by the transform it moves and by the target named
// in its settings. When the object goes, the tween ends without completing.
TEST_F(TweenTest, TweenDiesWithItsTarget) {
    GameObject* star = GameObject::Create("star");
    GameObject* label = GameObject::Create("label");
    Target* labelOwner = label->AddComponent<Target>();
    int completions = 0, moveUpdates = 0, valueUpdates = 0;
    TweenHandle move = tweens.Move(star->transform(), {5, 5, 0},
                                   {.duration = 1, .onUpdate = [&](float) { ++moveUpdates; },
                                    .onComplete = [&] { ++completions; }});
    TweenHandle fade = tweens.Value(1.0f, 0.0f, [&](float) { ++valueUpdates; },
                                    {.duration = 1, .target = labelOwner, .onComplete = [&] { ++completions; }});
    Step(2);
    Destroy(star);
    Destroy(label);
    EXPECT_TRUE(move.IsRunning());  // still usable until the end-of-frame sweep
    // Destruction takes effect at the end of this frame, after the tweens have updated once more.
    // That gives the three updates expected below: two before and one here.
    Step(1);
    EXPECT_FALSE(move.IsRunning());
    EXPECT_FALSE(fade.IsRunning());
    Step(20);
    EXPECT_EQ(moveUpdates, 3);
    EXPECT_EQ(valueUpdates, 3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.runningCount(), 0);
}

// Only the length is examined, and no frame is stepped. It is read back after each addition to
// show how far that one extends the sequence.
TEST_F(TweenTest, SequenceLengthCountsAppendJoinInsertIntervalsDelaysAndLoops) {
    Transform* t = GameObject::Create("t")->transform();
    TweenSequence pulse = tweens.Sequence();
    pulse.Append(tweens.Scale(t, Vec3::one() * 0.9f, {.duration = 0.075f}))
        .Append(tweens.Scale(t, Vec3::one() * 1.1f, {.duration = 0.15f}))
        .Append(tweens.Scale(t, Vec3::one(), {.duration = 0.15f}));
    EXPECT_FLOAT_EQ(pulse.duration(), 0.375f);

    TweenSequence spin = tweens.Sequence();
    // Join starts the move together with the rotation, so the longer of the two, 1 s, sets the
    // length instead of the sum 1.7.
    spin.Append(tweens.RotateZ(t, -360, {.duration = 1})).Join(tweens.Move(t, {1, 1, 0}, {.duration = 0.7f}));
    EXPECT_FLOAT_EQ(spin.duration(), 1.0f);
    // The interval adds its 0.5 s, while a callback takes no time.
    spin.AppendInterval(0.5f).AppendCallback([] {});
    EXPECT_FLOAT_EQ(spin.duration(), 1.5f);
    // The delay counts once and the duration once per loop: 0.2 + 2 × 0.25 = 0.7, which takes 1.5
    // to 2.2.
    spin.Append(tweens.Value(0.0f, 1.0f, {}, {.duration = 0.25f, .delay = 0.2f, .loops = 2}));
    EXPECT_FLOAT_EQ(spin.duration(), 2.2f);
    // The position is measured from the start of the sequence, not from its end. The gap from 2.2
    // to 3 counts, and the length becomes 3 + 0.5.
    spin.Insert(3.0f, tweens.Value(0.0f, 1.0f, {}, {.duration = 0.5f}));
    EXPECT_FLOAT_EQ(spin.duration(), 3.5f);
}

// The three scalings give only end values. Each must read its start when its turn comes, or the
// second would begin from 1 instead of 0.8.
TEST_F(TweenTest, SequencePlaysItsTweensInTurnFromWhereThePreviousEnded) {
    Transform* button = GameObject::Create("button")->transform();
    std::vector<std::string> log;
    TweenSequence pulse = tweens.Sequence({.onComplete = [&] { log.push_back("sequence"); }});
    pulse.Append(tweens.Scale(button, Vec3::one() * 0.8f, {.duration = 0.2f, .onComplete = [&] { log.push_back("a"); }}))
        .Append(tweens.Scale(button, Vec3::one() * 1.2f, {.duration = 0.4f, .onComplete = [&] { log.push_back("b"); }}))
        .AppendCallback([&] { log.push_back("callback"); })
        .Append(tweens.Scale(button, Vec3::one(), {.duration = 0.2f, .onComplete = [&] { log.push_back("c"); }}));
    Step(1);
    EXPECT_NEAR(button->localScale().x, 0.9f, 1e-4f);
    Step(2);  // 0.3 s: a quarter into b, which started from 0.8
    EXPECT_NEAR(button->localScale().x, 0.9f, 1e-4f);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    // The second scaling ended at 0.6 s and the callback ran there. The third is halfway from 1.2
    // to 1, which is 1.1.
    Step(4);  // 0.7 s
    EXPECT_NEAR(button->localScale().x, 1.1f, 1e-4f);
    Step(1);
    EXPECT_NEAR(button->localScale().x, 1.0f, 1e-5f);
    // Within the last frame the tween's own completion comes before that of the sequence holding
    // it.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "callback", "c", "sequence"}));
    EXPECT_FALSE(pulse.IsRunning());
}

TEST_F(TweenTest, CancellingASequenceCancelsItsTweens) {
    Transform* t = GameObject::Create("t")->transform();
    int completions = 0;
    TweenHandle inner = tweens.Move(t, {1, 0, 0}, {.duration = 1, .onComplete = [&] { ++completions; }});
    TweenSequence sequence = tweens.Sequence({.onComplete = [&] { ++completions; }});
    // Once appended, the tween is governed by the sequence, so cancelling the sequence also ends
    // the handle held here.
    sequence.Append(inner);
    Step(2);
    sequence.Cancel();
    EXPECT_FALSE(inner.IsRunning());
    Step(20);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, IgnoreTimeScaleKeepsRealTimePace) {
    // Game time runs at a tenth of real time, so after half a real second the scaled tween is at
    // 0.05 and the unscaled one at 0.5.
    Time::SetTimeScale(0.1f);
    float scaled = 0, unscaled = 0;
    tweens.Value(0.0f, 1.0f, [&](float v) { scaled = v; }, {.duration = 1});
    tweens.Value(0.0f, 1.0f, [&](float v) { unscaled = v; }, {.duration = 1, .ignoreTimeScale = true});
    Transform* t = GameObject::Create("t")->transform();
    // The setting is given to the sequence only. Its two scalings have none of their own and still
    // keep real-time pace.
    TweenSequence pulse = tweens.Sequence({.ignoreTimeScale = true});
    pulse.Append(tweens.Scale(t, {2, 2, 2}, {.duration = 0.5f})).Append(tweens.Scale(t, {1, 1, 1}, {.duration = 0.5f}));
    Step(5);
    EXPECT_NEAR(scaled, 0.05f, 1e-4f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    // Half a real second is where the first scaling ends, at 2, before the second brings it back
    // to 1.
    EXPECT_NEAR(t->localScale().x, 2.0f, 1e-4f);
    Step(5);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
    EXPECT_FALSE(pulse.IsRunning());
    EXPECT_NEAR(scaled, 0.1f, 1e-4f);
}

TEST_F(TweenTest, ThenWaitsForTheFirstAndDiesWithIt) {
    Transform* star = GameObject::Create("star")->transform();
    bool arrived = false;
    TweenHandle grow = tweens.Scale(star, {2, 2, 2}, {.duration = 0.2f});
    TweenHandle fly = tweens.Move(star, {10, 0, 0}, {.duration = 0.5f, .onComplete = [&] { arrived = true; }});
    // From here fly is held back until grow completes, although both were created in the same
    // frame.
    grow.Then(fly);
    Step(2);
    EXPECT_EQ(star->position().x, 0.0f);
    EXPECT_TRUE(fly.IsRunning());  // waiting counts as running
    Step(4);                       // fly starts on the frame after grow ends
    // Four frames of flight are 0.4 of 0.5 s, which is 8 of 10 units. The wait has not used up any
    // of fly's duration.
    EXPECT_NEAR(star->position().x, 8.0f, 1e-4f);
    EXPECT_FALSE(arrived);
    Step(1);
    EXPECT_TRUE(arrived);

    bool secondArrived = false;
    TweenHandle first = tweens.Scale(star, {1, 1, 1}, {.duration = 0.2f});
    TweenHandle second = tweens.Move(star, {0, 0, 0}, {.duration = 0.2f, .onComplete = [&] { secondArrived = true; }});
    first.Then(second);
    Step(1);
    // The first tween is cancelled halfway. The one waiting for it must be cancelled as well, not
    // released to start.
    first.Cancel();
    EXPECT_FALSE(second.IsRunning());
    Step(10);
    EXPECT_FALSE(secondArrived);
}

// The destination is read again as the flight goes on. A star aimed at the bar's first position
// would arrive at y 0 while the bar is at y 6.
TEST_F(TweenTest, MoveTowardMeetsAMovingTarget) {
    Transform* star = GameObject::Create("star")->transform();
    Transform* bar = GameObject::Create("bar")->transform();
    bar->SetPosition({10, 0, 0});
    tweens.MoveToward(star, bar, {.duration = 0.6f, .ease = Ease::InOutSine});
    for (int i = 0; i < 6; ++i) {
        // Moved before the step, so the frame in which the star arrives sees the bar's final
        // position.
        bar->Translate({0, 1, 0});  // the bar keeps moving while the star flies
        Step(1);
    }
    EXPECT_NEAR(Vec3::Distance(star->position(), bar->position()), 0.0f, 1e-4f);

    // With a point function the caller picks the destination (here the target's x, y at z 0).
    Ref<Transform> barRef(bar);
    // The z of 7 makes the difference visible: the star must end at the function's z of 0, not at
    // the bar's.
    bar->SetPosition({3, 4, 7});
    tweens.MoveToward(star, [barRef] { return Vec3{barRef->position().x, barRef->position().y, 0}; },
                      {.duration = 0.3f});
    Step(3);
    EXPECT_EQ(star->position(), (Vec3{3, 4, 0}));
}

TEST_F(TweenTest, RotateZTurnsRelativeToTheStartAndMoveYLeavesOtherAxes) {
    Transform* coin = GameObject::Create("coin")->transform();
    coin->SetLocalEulerAngles({0, 0, 30});
    tweens.RotateZ(coin, -360, {.duration = 1});
    Step(5);
    // Half of -360 from a start of 30 is -150, which reads back as 210. The full turn ends at 30
    // again.
    EXPECT_NEAR(coin->localEulerAngles().z, 210.0f, 1e-2f);
    Step(5);
    EXPECT_NEAR(coin->localEulerAngles().z, 30.0f, 1e-2f);

    Transform* lock = GameObject::Create("lock")->transform();
    lock->SetPosition({2, 3, 4});
    tweens.MoveY(lock, 2.0f, {.duration = 0.5f});
    Step(2);
    // Shifts x while the tween is running and keeps the current y. If MoveY wrote back the whole
    // position it started from, x would return to 2.
    lock->SetPosition({6, lock->position().y, 4});
    Step(3);
    EXPECT_EQ(lock->position(), (Vec3{6, 2, 4}));
}

TEST_F(TweenTest, PauseHoldsAndResumeContinues) {
    float value = 0;
    TweenHandle tween = tweens.Value(0.0f, 1.0f, [&](float v) { value = v; }, {.duration = 1});
    Step(3);
    tween.Pause();
    // Half a second passes while paused and must not count. The value stays at 0.3, and the seven
    // frames after Resume supply the missing 0.7.
    Step(5);
    EXPECT_NEAR(value, 0.3f, 1e-4f);
    EXPECT_TRUE(tween.IsPaused());
    EXPECT_TRUE(tween.IsRunning());
    tween.Resume();
    Step(7);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, TweensUpdateInCreationOrderAndOnesMadeInCallbacksWaitAFrame) {
    std::vector<std::string> log;
    tweens.Value(0.0f, 1.0f, [&](float) { log.push_back("a"); },
                 {.duration = 0.1f, .onComplete = [&] {
                      // Created while the first frame's tweens are updating, this one must wait
                      // for the next frame, so "c" is absent from the first check.
                      tweens.Value(0.0f, 1.0f, [&](float) { log.push_back("c"); }, {.duration = 0.1f});
                  }});
    tweens.Value(0.0f, 1.0f, [&](float) { log.push_back("b"); }, {.duration = 0.2f});
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    Step(1);
    // In the second frame the older "b" still comes before the new "c".
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b", "c"}));
}

TEST_F(TweenTest, BadSettingsAreLoggedAndNoTweenStarts) {
    int calls = 0;
    auto count = [&](float) { ++calls; };
    // A refused tween gives back a handle that tests false, and its function must never be called.
    EXPECT_FALSE(tweens.Value(0.0f, 1.0f, count, {.duration = -1}));
    EXPECT_FALSE(tweens.Value(0.0f, 1.0f, count, {.duration = 1, .delay = NAN}));
    EXPECT_FALSE(tweens.Value(0.0f, 1.0f, count, {.duration = 1, .loops = 0}));
    EXPECT_FALSE(tweens.Value(0.0f, 1.0f, count, {.duration = 0, .loops = TweenDef::kInfiniteLoops}));
    EXPECT_FALSE(tweens.Scale(nullptr, Vec3::one(), {.duration = 1}));
    EXPECT_EQ(log.CountContaining("no tween was started"), 4);
    EXPECT_TRUE(log.HasContaining("loops 0 is not a play count"));
    EXPECT_TRUE(log.Has("Tween Scale needs a transform to animate; none was given, so no tween was started."));

    // A tween that started cannot be put into a sequence; it keeps playing on its own.
    TweenHandle running = tweens.Value(0.0f, 1.0f, count, {.duration = 1});
    Step(1);
    TweenSequence sequence = tweens.Sequence();
    sequence.Append(running);
    EXPECT_TRUE(log.HasContaining("has already started"));
    // The refused tween added nothing, so the sequence is still empty.
    EXPECT_FLOAT_EQ(sequence.duration(), 0.0f);
    Step(1);
    // Both calls come from the running tween, one before and one after the attempt to append it.
    // The refused tweens above account for none.
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndPlayGoesOn) {
    float value = 0;
    // The throwing tween is created first and so updates first, which means its exception must not
    // keep the second from being updated in the same frame.
    tweens.Value(0.0f, 1.0f, [](float) { throw std::runtime_error("broken label"); }, {.duration = 0.2f});
    tweens.Value(0.0f, 1.0f, [&](float v) { value = v; }, {.duration = 0.2f});
    Step(2);
    EXPECT_FLOAT_EQ(value, 1.0f);
    // One entry for each of the two frames: the tween goes on being updated after its function has
    // thrown.
    EXPECT_EQ(log.CountContaining("broken label"), 2);
}
