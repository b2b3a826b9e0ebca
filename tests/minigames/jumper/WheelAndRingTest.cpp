/*
 * Checks the spinning wheel's arrow, its choice of a stop angle and a whole spin, on a wheel with
 * two equal parts. Arrow positions run from 0 to 1 against the angle, and a stop too close to a
 * part's start is moved on, so a finished spin can hand a part to its callback.
 */
#include "minigames/jumper/SpinningWheel.h"

#include <gtest/gtest.h>

using namespace JumperV3;

namespace {
SpinningWheel TwoHalves() {
    SpinningWheel wheel;
    wheel.wheelParts = {{"jetpack", Booster::JetPack, 0, 0.5f}, {"magnet", Booster::Magnet, 0.5f, 1}};
    return wheel;
}
}  // namespace

TEST(SpinningWheel, TheArrowNamesThePartItStopsOn) {
    SpinningWheel wheel = TwoHalves();
    const std::vector<std::pair<float, const char*>> table = {{0.25f, "jetpack"}, {0.75f, "magnet"}, {0.5f, nullptr}};
    for (auto [position, name] : table) {
        wheel.SetArrowPos(position);
        EXPECT_NEAR(wheel.GetArrowPos(), position, 1e-5);
        const WheelPart* part = wheel.GetSelectedArrowPart();
        if (!name) {
            EXPECT_EQ(part, nullptr) << "on a boundary";
        } else {
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->sprite, name);
        }
    }
    EXPECT_FLOAT_EQ(SpinningWheel::GetArrowPos(0), 1);
    EXPECT_FLOAT_EQ(SpinningWheel::GetArrowPos(360), 0);
}

TEST(SpinningWheel, AStopBesideABoundaryMovesOnTwentyFiveDegrees) {
    SpinningWheel wheel = TwoHalves();
    // Position 1 - a / 360 within 0.04 of a part's start (0 or 0.5).
    EXPECT_FLOAT_EQ(wheel.StopAngle(180), 205);
    // 190 degrees is position 1 - 190 / 360 = 0.472, only 0.028 from the start at 0.5, so 25 is
    // added. 90 degrees is 0.75, far from both starts, and stays.
    EXPECT_FLOAT_EQ(wheel.StopAngle(190), 215);
    EXPECT_FLOAT_EQ(wheel.StopAngle(359), 384);
    EXPECT_FLOAT_EQ(wheel.StopAngle(90), 90);
}

TEST(SpinningWheel, ASpinTakesThreeSecondsAndAlwaysNamesAPart) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SpinningWheel wheel = TwoHalves();
        engine::SeededRandom random(seed);
        const WheelPart* chosen = nullptr;
        bool ended = false;
        wheel.StartSpin(random, [&](const WheelPart* part) {
            chosen = part;
            ended = true;
        });
        // 179 ticks make 2.98 s, just short of the end. The last tick is a millisecond longer, so
        // rounding in the sum cannot keep it under 3 s.
        for (int i = 0; i < 179; ++i) wheel.Tick(1.0f / 60);
        EXPECT_FALSE(ended);
        wheel.Tick(1.0f / 60 + 1e-3f);
        ASSERT_TRUE(ended);
        EXPECT_NE(chosen, nullptr) << "seed " << seed;
    }
}
