/*
 * Checks that the unscaled frame time stays within bounds. A long frame is cut to five seconds or
 * to a published cap, a second reading is cut to the engine's maximum delta time, and an empty
 * frame is raised to a tiny positive value. The last test covers the platform name.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "foundation/common/TimeUtils.h"
#include "kit/PlatformUtils.h"
#include "platform/SystemInfo.h"

using Plumora::Utils::TimeUtils;

namespace {

class TimeUtilsTest : public testsupport::EngineTest {
protected:
    // The published cap is static, so one left set would carry over into the next test.
    TimeUtilsTest() { TimeUtils::SetPublishedUnscaledDeltaTimeCap(std::nullopt); }
    ~TimeUtilsTest() override { TimeUtils::SetPublishedUnscaledDeltaTimeCap(std::nullopt); }
};

TEST_F(TimeUtilsTest, LongFrameIsCappedAtFiveSecondsWithoutConfiguration) {
    engine->Step(10.0f);
    EXPECT_EQ(TimeUtils::unscaled_delta_time(), 5.0f);
    EXPECT_EQ(TimeUtils::GetUnscaledDeltaTime(), 5.0f);
    EXPECT_EQ(TimeUtils::capped_unscaled_delta_time(), engine::Time::maximumDeltaTime());
}

TEST_F(TimeUtilsTest, PublishedCapReplacesTheDefault) {
    TimeUtils::SetPublishedUnscaledDeltaTimeCap(2.0f);
    engine->Step(10.0f);
    EXPECT_EQ(TimeUtils::unscaled_delta_time(), 2.0f);
    // No new frame is stepped here, yet the value changes from 2 to 5: the cap is applied when the
    // time is read, not when the frame runs.
    TimeUtils::SetPublishedUnscaledDeltaTimeCap(std::nullopt);
    EXPECT_EQ(TimeUtils::unscaled_delta_time(), 5.0f);
}

TEST_F(TimeUtilsTest, OrdinaryAndEmptyFrames) {
    engine->Step(0.25f);
    EXPECT_EQ(TimeUtils::unscaled_delta_time(), 0.25f);
    EXPECT_EQ(TimeUtils::capped_unscaled_delta_time(), 0.25f);
    engine::Time::SetMaximumDeltaTime(0.1f);
    EXPECT_EQ(TimeUtils::capped_unscaled_delta_time(), 0.1f);
    // A frame of no time still gives a positive value, so nothing divides by zero.
    engine->Step(0.0f);
    EXPECT_EQ(TimeUtils::unscaled_delta_time(), engine::Mathf::Epsilon);
    EXPECT_EQ(TimeUtils::capped_unscaled_delta_time(), engine::Mathf::Epsilon);
    EXPECT_GT(TimeUtils::capped_unscaled_delta_time(), 0.0f);
}

TEST(PlatformUtils, ReportsTheConfiguredPlatformWhateverTheArgument) {
    platform::SystemInfo::Reset();
    // The platform name comes from the settings, which are "android" after a reset; the argument
    // has no influence.
    EXPECT_EQ(Plumora::Utils::PlatformUtils::GetCurrentPlatformName("ios"), "android");
    EXPECT_EQ(Plumora::Utils::PlatformUtils::GetCurrentPlatformName(), "android");
}

}  // namespace
