/*
 * Runs a watcher component that looks at the screen every half second and raises one event when
 * the device has turned and another when the first cutout has moved. Each test sets the simulated
 * screen first, builds its watcher through MakeWatcher, which ties both events to counters, then
 * steps past a check and reads the counters. The screen state is static, so the fixture resets it
 * when a test ends.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "engine/core/Engine.h"
#include "engine/camera/Screen.h"
#include "engine/core/Time.h"
#include "foundation/screen/DeviceOrientationChange.h"

using namespace engine;

namespace {

class DeviceOrientationChangeTest : public testsupport::EngineTest {
protected:
    ~DeviceOrientationChangeTest() override { Screen::Reset(); }

    DeviceOrientationChange* MakeWatcher(const char* name, int& turns, int& cutoutChanges) {
        // The batch holds back the component's start until both handlers are attached. Without it
        // the cutout event of the first check would come before anyone listens, and the tests
        // expect a count of 1 as soon as this returns.
        engine->BeginBatch();
        auto* watcher = GameObject::Create(name)->AddComponent<DeviceOrientationChange>();
        watcher->OnOrientationChange.Add([&turns] { ++turns; });
        watcher->OnCutoutsPositionChange.Add([&cutoutChanges] { ++cutoutChanges; });
        engine->EndBatch();
        return watcher;
    }
};

}  // namespace

TEST_F(DeviceOrientationChangeTest, ReportsTurnsAndMovedCutoutsOnItsHalfSecondChecks) {
    Screen::SetDeviceOrientation(DeviceOrientation::Portrait);
    int turns = 0, cutoutChanges = 0;
    DeviceOrientationChange* watcher = MakeWatcher("watcher", turns, cutoutChanges);
    EXPECT_EQ(cutoutChanges, 1);  // the first check sees the cutouts (none) for the first time
    ASSERT_TRUE(watcher->cutouts.has_value());
    EXPECT_TRUE(watcher->cutouts->empty());

    // From none to some after the first check raises nothing, and is not taken as seen.
    Screen::SetCutouts({{0, 300, 80, 400}});
    StepSeconds(1.0);
    EXPECT_EQ(cutoutChanges, 1);
    EXPECT_TRUE(watcher->cutouts->empty());

    // Time scale does not slow the checks: they count real time.
    Time::SetTimeScale(0.1f);
    Screen::SetDeviceOrientation(DeviceOrientation::LandscapeRight);
    EXPECT_TRUE(StepUntil([&] { return turns == 1; }, 31));
    EXPECT_EQ(watcher->orientation, DeviceOrientation::LandscapeRight);
    // Lying flat or unknown is not a turn. Each value is held for 0.6 s, longer than the half
    // second between checks, so a check does see it and keeps the last real orientation.
    for (DeviceOrientation flat : {DeviceOrientation::FaceUp, DeviceOrientation::FaceDown, DeviceOrientation::Unknown}) {
        Screen::SetDeviceOrientation(flat);
        StepSeconds(0.6);
    }
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(watcher->orientation, DeviceOrientation::LandscapeRight);
    Screen::SetDeviceOrientation(DeviceOrientation::Portrait);
    StepSeconds(0.6);
    EXPECT_EQ(turns, 2);
}

TEST_F(DeviceOrientationChangeTest, AMovedFirstCutoutIsReported) {
    Screen::SetCutouts({{0, 300, 80, 400}});
    int turns = 0, cutoutChanges = 0;
    DeviceOrientationChange* watcher = MakeWatcher("watcher", turns, cutoutChanges);
    ASSERT_EQ(cutoutChanges, 1);
    Screen::SetCutouts({{0, 300, 80, 400}, {2000, 0, 50, 50}});  // the first one stays put
    StepSeconds(0.6);
    EXPECT_EQ(cutoutChanges, 1);
    // The first cutout's x goes from 0 to 2356, which counts as a move.
    Screen::SetCutouts({{2356, 300, 80, 400}});  // turned: the notch is on the other side
    StepSeconds(0.6);
    EXPECT_EQ(cutoutChanges, 2);
    EXPECT_EQ(watcher->cutouts->front().x, 2356);
    // Losing every cutout raises nothing, so the count stays at 2.
    Screen::SetCutouts({});
    StepSeconds(0.6);
    EXPECT_EQ(cutoutChanges, 2);
}

TEST_F(DeviceOrientationChangeTest, TheEndOfOneWatcherDoesNotStopAnother) {
    Screen::SetDeviceOrientation(DeviceOrientation::Portrait);
    int oldTurns = 0, newTurns = 0, ignored = 0;
    DeviceOrientationChange* old = MakeWatcher("old scene", oldTurns, ignored);
    DeviceOrientationChange* current = MakeWatcher("new scene", newTurns, ignored);
    // The step lets the removal finish before the turn, so only the second watcher is left to
    // report it.
    Destroy(old->gameObject());
    StepFrames(1);
    EXPECT_TRUE(current->isAlive());
    Screen::SetDeviceOrientation(DeviceOrientation::LandscapeLeft);
    StepSeconds(0.6);
    EXPECT_EQ(newTurns, 1);
    EXPECT_EQ(oldTurns, 0);
}
