/*
 * Checks two frame rate measurements by reading the analytics hits they queue. One averages over
 * the whole run and reports at set minutes; the other measures a ten-second window for a location
 * and marks it as done in the saved data. Engine steps of fixed length make the expected figures
 * exact. The hits stay in a static queue, from which the fixture picks out the FPS events as short
 * strings. An open debug console diverts the window's figure from analytics to the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/KitTest.h"
#include "engine/core/GameObject.h"
#include "kit/analytics/FPSTracker.h"
#include "kit/analytics/SceneFPSTracker.h"
#include "debug/DebugConsole.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using Plumora::FPSTracker;
using Plumora::GoogleAnalytics;
using Plumora::SceneFPSTracker;

namespace {

/// Analytics left waiting for the configuration, so every hit stays in the queue to be read.
class FrameRateTrackersTest : public testsupport::KitTest {
protected:
    FrameRateTrackersTest() {
        SavedData::Init();
        random->Push(0.1);
        GoogleAnalytics::Init();
    }

    /// The FPS events queued so far, as "action=value" (with "|label" when there is one).
    std::vector<std::string> FpsEvents() const {
        std::vector<std::string> events;
        // The queue may not exist, as after the reset in one of the tests, and that counts as no
        // events.
        if (!GoogleAnalytics::url_stack) return events;
        for (const auto& item : *GoogleAnalytics::url_stack) {
            if (QueryValue(item.url, "ec") != "FPS") continue;
            std::string label = QueryValue(item.url, "el");
            events.push_back(QueryValue(item.url, "ea") + "=" + QueryValue(item.url, "ev") +
                             (label == "<absent>" ? "" : "|" + label));
        }
        return events;
    }

    void Run(FPSTracker& tracker, double seconds, float dt) {
        // The tolerance stops a sum that rounds to just under the target from costing an extra
        // step. For example, 30 s at 0.5 s a step makes 60 steps.
        for (double passed = 0; passed + 1e-9 < seconds; passed += dt) {
            engine->Step(dt);
            // The tracker is a plain local here, not a component of an object, so it is updated by
            // hand after each engine step.
            tracker.Update();
        }
    }
};

TEST_F(FrameRateTrackersTest, RunAveragesAfterTheFirstAndFifthMinute) {
    FPSTracker tracker;
    tracker.Init();
    Run(tracker, 59, kFrame);
    EXPECT_TRUE(FpsEvents().empty());
    Run(tracker, 1, kFrame);  // 3600 frames in the first 60 s
    EXPECT_EQ(FpsEvents(), (std::vector<std::string>{"After 1 min=60"}));

    // Four minutes at 30 frames a second: 10800 frames in 300 s.
    Run(tracker, 240, 1.0f / 30.0f);
    // The average covers the whole run: 3600 + 7200 frames over 300 s give 36, where the last four
    // minutes alone would give 30.
    EXPECT_EQ(FpsEvents(), (std::vector<std::string>{"After 1 min=60", "After 5 min=36"}));
}

TEST_F(FrameRateTrackersTest, LaterMinutesReportOnlyAfterFiveQuietMinutes) {
    struct Case {
        double secondsSinceLastHit;
        std::vector<std::string> expected;
    };
    // Steps of 0.5 s make 2 frames a second. The first case stays below five minutes even with the
    // 30 s that follow, 240 + 30 = 270 s, while the second is already past it at 360 s.
    for (const Case& c : {Case{240, {"After 1 min=2", "After 5 min=2"}},
                          Case{360, {"After 1 min=2", "After 5 min=2", "Minute 7=2"}}}) {
        SCOPED_TRACE(c.secondsSinceLastHit);
        // Both cases share one fixture, so the hits of the first must be cleared before the
        // second.
        GoogleAnalytics::url_stack.reset();
        FPSTracker tracker;
        tracker.Init();
        // Stops halfway through the seventh minute, after the fifth-minute report and before the
        // next mark, so that the time since the last hit can be set by hand in between.
        Run(tracker, 6 * 60 + 30, 0.5f);
        GoogleAnalytics::time_from_last_call = c.secondsSinceLastHit;
        Run(tracker, 30, 0.5f);
        EXPECT_EQ(FpsEvents(), c.expected);
        EXPECT_EQ(tracker.minutes_passed, 7);
    }
}

TEST_F(FrameRateTrackersTest, SceneWindowIsReportedOncePerLocationAndInstallation) {
    auto* tracker = engine::GameObject::Create("FPS")->AddComponent<SceneFPSTracker>();
    tracker->locationName = "Golf";
    StepSeconds(SceneFPSTracker::DEFAULT_DELAY);
    StepFrames(1);
    EXPECT_TRUE(log.Has("Started measuring FPS for 'Golf'")) << log.Dump();
    // Together with the 0.2 s below this brackets the ten-second window: nothing at 9.9 s, the
    // report by 10.1 s.
    StepSeconds(9.9);
    EXPECT_TRUE(FpsEvents().empty());
    StepSeconds(0.2);
    EXPECT_EQ(FpsEvents(), (std::vector<std::string>{"Golf (Android)=60|60"}));
    // This saved flag, named after the location and platform, is what keeps later visits from
    // measuring again.
    EXPECT_EQ(SavedData::GetInt("tracked FPS_Golf (Android)", 0), 1);
    EXPECT_TRUE(log.Has("FPS tracked successfully for 'Golf'"));
    EXPECT_FALSE(tracker->measuringInProgress);

    // The next visit of the location measures nothing.
    engine::DestroyImmediate(tracker->gameObject());
    auto* next = engine::GameObject::Create("FPS")->AddComponent<SceneFPSTracker>();
    next->locationName = "Golf";
    StepSeconds(SceneFPSTracker::DEFAULT_DELAY + 11);
    EXPECT_TRUE(log.Has("FPS already tracked in 'Golf'"));
    EXPECT_FALSE(next->measuringInProgress);
    EXPECT_EQ(FpsEvents().size(), 1u);
}

TEST_F(FrameRateTrackersTest, DefaultLocationIsTheSceneAndAnEmptyWindowReportsNothing) {
    auto* tracker = engine::GameObject::Create("FPS")->AddComponent<SceneFPSTracker>();
    // Keeps the tracker from starting by itself, so that the test can begin and stop the window
    // directly.
    tracker->autoStart = false;
    tracker->locationName = " Default ";
    // The name " Default " is replaced by that of the scene despite the spaces around it.
    EXPECT_EQ(tracker->GetTrackingActionName(), "Untitled (Android)");

    tracker->BeginMeasuring();
    // No frame passes between beginning and stopping, so there is nothing to average. The location
    // is not marked as tracked either and can still be measured later.
    tracker->StopMeasuring(true);
    EXPECT_TRUE(FpsEvents().empty());
    EXPECT_FALSE(SavedData::HasKey(tracker->GetFormattedSaveKey()));

    auto* second = engine::GameObject::Create("FPS 2")->AddComponent<SceneFPSTracker>();
    StepFrames(1);
    EXPECT_TRUE(log.Has("Found another SceneFPSTracker instance, destroying this script..."));
    EXPECT_EQ(SceneFPSTracker::instance.get(), tracker);
    (void)second;
}

TEST_F(FrameRateTrackersTest, WithTheDebugConsoleOpenTheFigureIsShownForTenSecondsAndNotReported) {
    auto* console = engine::GameObject::Create("Console")->AddComponent<Plumora::Utils::Debug::Console::DebugConsole>();
    console->Show();
    auto* tracker = engine::GameObject::Create("FPS")->AddComponent<SceneFPSTracker>();
    tracker->locationName = "Golf";
    // Covers the start delay, the ten-second window and a margin of 0.2 s, which leaves the text
    // freshly shown.
    StepSeconds(SceneFPSTracker::DEFAULT_DELAY + 10.2);

    const std::string shown = "'Golf' average FPS: 60. Measure duration: 10s.";
    EXPECT_TRUE(log.Has(shown)) << log.Dump();
    ASSERT_TRUE(tracker->debugText);
    EXPECT_EQ(tracker->debugText->text(), shown);
    EXPECT_TRUE(tracker->debugText->gameObject()->activeInHierarchy());
    engine::GameObject* container = tracker->debugText->gameObject()->transform()->parent()->gameObject();
    EXPECT_EQ(container->name(), "FPS measure container");
    // Drawn over the console's translucent window, not under it.
    EXPECT_GT(container->GetComponent<engine::Canvas>()->sortingOrder(),
              Plumora::Utils::Debug::Console::DebugConsole::SORTING_ORDER);
    auto* rect = tracker->debugText->gameObject()->GetComponent<engine::RectTransform>();
    // Anchored where both axes are at their maximum, the text needs negative offsets to move
    // inward from that corner.
    EXPECT_EQ(rect->anchorMin(), (engine::Vec2{1, 1}));
    EXPECT_EQ(rect->anchoredPosition(), (engine::Vec2{-230, -200}));
    EXPECT_TRUE(FpsEvents().empty());
    EXPECT_FALSE(tracker->IsAlreadyTracked()) << "the location stays unreported";

    StepSeconds(SceneFPSTracker::DEFAULT_TEXT_SHOW_DURATION + 0.1);
    // The text object is only hidden, so debugText can still be used here.
    EXPECT_FALSE(tracker->debugText->gameObject()->activeInHierarchy());

    // Closed again: the next window is reported as usual.
    console->Close();
    // Starts again without a delay. This works because the window shown on screen did not mark the
    // location as tracked.
    tracker->StartMeasuring(0);
    StepSeconds(10.3);
    EXPECT_EQ(FpsEvents(), (std::vector<std::string>{"Golf (Android)=60|60"}));
}

}  // namespace
