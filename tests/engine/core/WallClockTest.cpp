/*
 * Checks the replaceable clock: a fake can stand in for the system clock, splits its time into
 * whole seconds and milliseconds, and can be moved backwards. The system clock's offset is checked
 * against a real time zone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/WallClock.h"

namespace {

TEST(WallClock, SystemClockIsTheDefaultAndComesBack) {
    auto fake = std::make_shared<engine::FakeWallClock>(1000.5, 60);
    engine::WallClock::SetCurrent(fake);
    EXPECT_EQ(engine::WallClock::Current()->UtcNowUnixSeconds(), 1000.5);
    EXPECT_EQ(engine::WallClock::Current()->LocalOffsetMinutesNow(), 60);
    // Null brings the system clock back.
    engine::WallClock::SetCurrent(nullptr);
    double now = engine::WallClock::Current()->UtcNowUnixSeconds();
    double reference = static_cast<double>(std::time(nullptr));
    // std::time gives whole seconds, so the two readings can differ by almost one.
    EXPECT_NEAR(now, reference, 2.0);
}

TEST(WallClock, FakeClockSplitsSeconds) {
    engine::FakeWallClock clock(1768471200.999);
    EXPECT_EQ(clock.UtcNowUnixSecondsWhole(), 1768471200);
    EXPECT_EQ(clock.UtcNowMillisecond(), 999);
    clock.Advance(-1.5);
    // 1768471200.999 - 1.5 = 1768471199.499, so both parts change.
    EXPECT_EQ(clock.UtcNowUnixSecondsWhole(), 1768471199);
    EXPECT_EQ(clock.UtcNowMillisecond(), 499);
}

TEST(WallClock, SystemOffsetFollowsTheZoneAndItsSummerTime) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) GTEST_SKIP() << "no time zone data";
    const char* previous = std::getenv("TZ");
    // Copied, because setenv may invalidate the string that getenv returned.
    std::string saved = previous ? previous : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    engine::SystemWallClock clock;
    EXPECT_EQ(clock.LocalOffsetMinutes(1768471200.0), 60);   // January
    EXPECT_EQ(clock.LocalOffsetMinutes(1784109600.0), 120);  // July
    if (previous) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    // Makes the C library read the restored zone.
    tzset();
}

}  // namespace
