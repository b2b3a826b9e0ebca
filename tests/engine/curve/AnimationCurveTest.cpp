/*
 * Evaluates curves at times inside, on and outside their keys and compares the results with values
 * worked out by hand. Between two keys the curve is a cubic Hermite segment; beyond the first and
 * last key it holds their values. Refused keys are logged and leave the curve as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/LogCapture.h"
#include "engine/curve/AnimationCurve.h"

using namespace engine;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
}

TEST(AnimationCurve, DefaultCurveIsSmoothstepInsideAndHoldsOutside) {
    // Keys given without tangents are flat, and a Hermite segment from 0 to 1 with flat ends is
    // 3t^2 - 2t^3.
    AnimationCurve curve{{0, 0}, {1, 1}};
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.7f, 0.9f, 1.0f})
        EXPECT_NEAR(curve.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f) << t;
    EXPECT_FLOAT_EQ(curve.Evaluate(-2.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(5.0f), 1.0f);
    EXPECT_FLOAT_EQ(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), curve.Evaluate(0.25f));
}

TEST(AnimationCurve, HermiteTangentsAreScaledByTheKeyInterval) {
    // Worked by hand: span 2, m0 = 2 * 2 = 4, m1 = -1 * 2 = -2.
    AnimationCurve curve{{0, 0, 0, 2}, {2, 1, -1, 0}};
    // Halfway the weights are 0.5 for the end value and 0.125 and -0.125 for the tangents: 0.5 +
    // 0.125 * 4 + 0.125 * 2 = 1.25.
    EXPECT_NEAR(curve.Evaluate(1.0f), 1.25f, 1e-6f);  // overshoots the last key; not clamped
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.8125f, 1e-6f);

    // The jump curve: (0, 0) flat, (0.5, 1) with tangents 0.5, (1, 0) flat.
    AnimationCurve jump{{0, 0}, {0.5f, 1, 0.5f, 0.5f}, {1, 0}};
    // The span is 0.5, so the tangent of 0.5 counts as 0.25: 0.5 - 0.125 * 0.25 = 0.46875. On the
    // way down it is added instead.
    EXPECT_NEAR(jump.Evaluate(0.25f), 0.46875f, 1e-6f);
    EXPECT_NEAR(jump.Evaluate(0.75f), 0.53125f, 1e-6f);
    EXPECT_FLOAT_EQ(jump.Evaluate(0.5f), 1.0f);
}

TEST(AnimationCurve, KeysAddedOutOfOrderAreSorted) {
    const float d = 7.5f;  // a roll-off: the far key first
    AnimationCurve rolloff;
    EXPECT_EQ(rolloff.AddKey(d + 2, 0), 0);
    // AddKey returns the index after sorting. The nearer key also lands at 0 and moves the first
    // one to 1.
    EXPECT_EQ(rolloff.AddKey(d, 1), 0);
    ASSERT_EQ(rolloff.length(), 2);
    EXPECT_FLOAT_EQ(rolloff.keys()[0].time, d);
    EXPECT_FLOAT_EQ(rolloff.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(rolloff.Evaluate(d + 1), 0.5f);
    EXPECT_FLOAT_EQ(rolloff.Evaluate(100.0f), 0.0f);
}

TEST(AnimationCurve, FewKeysStepsAndFactories) {
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(0.5f), 0.0f);
    AnimationCurve single{{3, 4}};
    for (float t : {-1.0f, 3.0f, 10.0f}) EXPECT_FLOAT_EQ(single.Evaluate(t), 4.0f);

    // An infinite tangent on either side of a segment makes it a step: the left value holds until
    // the right key's time is reached.
    AnimationCurve stepOut{{0, 0, 0, kInf}, {1, 1}};
    AnimationCurve stepIn{{0, 0}, {1, 1, kInf, 0}};
    for (const AnimationCurve* step : {&stepOut, &stepIn}) {
        EXPECT_FLOAT_EQ(step->Evaluate(0.99f), 0.0f);
        EXPECT_FLOAT_EQ(step->Evaluate(1.0f), 1.0f);
    }

    AnimationCurve line = AnimationCurve::Linear(0, 2, 4, 10);
    // The slope is (10 - 2) / 4 = 2, so time 1 gives 2 + 2 = 4.
    EXPECT_FLOAT_EQ(line.Evaluate(1), 4.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(3), 8.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(9), 10.0f);
    AnimationCurve flat = AnimationCurve::Constant(0, 1, 0.25f);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.6f), 0.25f);
}

TEST(AnimationCurve, BadKeysAreLoggedAndSkipped) {
    testsupport::LogCapture log;
    platform::Log::SetEchoToStderr(false);
    AnimationCurve curve{{0, 0}, {1, 1}};
    // -1 means that the key was refused; here the time is already taken by another key.
    EXPECT_EQ(curve.AddKey(1, 5), -1);
    EXPECT_EQ(curve.AddKey(NAN, 5), -1);
    EXPECT_EQ(curve.AddKey({0.5f, 1, NAN, 0}), -1);
    curve.RemoveKey(7);
    EXPECT_EQ(curve.length(), 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 1.0f);
    EXPECT_TRUE(log.Has("AnimationCurve::AddKey skipped a second key at time 1; remove the old key first to "
                        "replace it."));
    // One for the NaN time and one for the NaN tangent.
    EXPECT_EQ(log.CountContaining("must be finite numbers"), 2);
    EXPECT_TRUE(log.HasContaining("RemoveKey: no key at index 7"));
    EXPECT_FLOAT_EQ(curve.Evaluate(NAN), 0.0f);  // a NaN time reads the first key
    platform::Log::SetEchoToStderr(true);
}
