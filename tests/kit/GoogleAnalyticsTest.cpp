/*
 * Checks how analytics hits are queued, filtered and sent, with a loopback server as the
 * measurement endpoint whose recorded queries are read back. A test scripts the random draw, calls
 * Init, tracks something and publishes a configuration, and the state GoogleAnalytics then takes
 * decides whether hits leave or are dropped. GoogleAnalytics, AppConfig and SavedData keep static
 * state, so the order of these calls matters. Queue time advances with engine frames, while
 * delivery runs in the background and is awaited in real time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/KitTest.h"

using Plumora::AppConfig;
using Plumora::GoogleAnalytics;

namespace {

using namespace std::chrono_literals;

class GoogleAnalyticsTest : public testsupport::KitTest {
protected:
    GoogleAnalyticsTest() {
        // The server is a member, so it is already built when this body runs and its address can
        // enter the settings before a test calls Init.
        UseKitSettings({{"measurement_base_url", server.Url("")}});
        SavedData::Init();
    }

    /// Runs frames with the analytics step, as the kit start-up does.
    void StepAnalytics(double seconds) {
        // The tolerance absorbs rounding in the running sum; without it, a sum landing just under
        // the requested time would add one more frame.
        for (double passed = 0; passed + 1e-9 < seconds; passed += kFrame) {
            engine->Step(kFrame);
            GoogleAnalytics::Update();
        }
    }

    /// Publishes a configuration and lets the analytics see it loaded in the next frame.
    void LoadConfig(nlohmann::json settings, const char* country = "DE") {
        PublishConfig({{"info", {{"country", country}}}, {"settings", std::move(settings)}});
        // The state changes after the settings are published, so the Update in the single frame
        // that follows finds both in place.
        AppConfig::state = AppConfig::STATE_LOADED;
        StepAnalytics(kFrame);
    }

    /// True when nothing reaches the server within a short wait.
    bool NothingArrives() { return !server.WaitForRequests(1, 300ms); }

    testsupport::LoopbackServer server;
};

TEST_F(GoogleAnalyticsTest, HitQueuedBeforeTheConfigurationIsSentWithTheRealIdVersionAndQueueTime) {
    random->Push(0.25);
    GoogleAnalytics::Init();
    EXPECT_TRUE(log.Has("Initializing google analytics with track amount 0.25")) << log.Dump();
    GoogleAnalytics::TrackPageview("Loader");
    // The hit waits through 2.5 seconds of frames with no configuration, which must show up later
    // as its queue time.
    StepAnalytics(2.5);
    ASSERT_TRUE(NothingArrives());

    LoadConfig({{"ga_id", "UA-1-2"}});
    EXPECT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_ENABLED);
    EXPECT_TRUE(log.Has("Google analytics enabled"));
    ASSERT_TRUE(server.WaitForRequests(1, 5s));
    testsupport::RecordedRequest hit = server.Requests()[0];
    EXPECT_EQ(hit.path, "/collect");
    EXPECT_EQ(Param(hit, "v"), "1");
    EXPECT_EQ(Param(hit, "ds"), "app");
    EXPECT_EQ(Param(hit, "tid"), "UA-1-2");
    EXPECT_EQ(Param(hit, "t"), "screenview");
    EXPECT_EQ(Param(hit, "cid"), SavedData::player_id);
    EXPECT_EQ(Param(hit, "cd"), "Loader");
    EXPECT_EQ(Param(hit, "an"), "app");
    EXPECT_EQ(Param(hit, "av"), "1.0.0");
    EXPECT_EQ(Param(hit, "ua"), "Plumora/1 (Android; Desktop)");
    EXPECT_EQ(Param(hit, "sr"), "1920x1080");
    EXPECT_EQ(Param(hit, "vp"), "1920x1080");
    // The value is in milliseconds: 2.5 s of frames give 2500, and the 20 ms of slack covers the
    // extra frame that LoadConfig runs.
    int queueTime = std::stoi(Param(hit, "qt"));
    EXPECT_GE(queueTime, 2500);
    EXPECT_LE(queueTime, 2520);
    EXPECT_EQ(GoogleAnalytics::time_from_last_call, 0);
}

TEST_F(GoogleAnalyticsTest, EventValuesArePercentEncodedAndAbsentPartsLeftOut) {
    random->Push(0.1);
    GoogleAnalytics::Init();
    LoadConfig({{"ga_id", "UA-1-2"}});
    GoogleAnalytics::TrackEvent("First Time", "Fed & washed=yes", std::nullopt);
    GoogleAnalytics::TrackEvent("Stories", "Story Index 3 Started", "12", 12);
    ASSERT_TRUE(server.WaitForRequests(2, 5s));
    auto requests = server.Requests();
    // The background sender may deliver them in either order.
    const auto& first = Param(requests[0], "ec") == "First Time" ? requests[0] : requests[1];
    const auto& second = Param(requests[0], "ec") == "First Time" ? requests[1] : requests[0];
    // The raw query shows the encoding itself: an unescaped "&" in the action would start a new
    // parameter. It also shows "ua" directly after "ea", so no empty label or value is written
    // between them.
    EXPECT_NE(first.rawQuery.find("ec=First%20Time&ea=Fed%20%26%20washed%3Dyes&ua="), std::string::npos)
        << first.rawQuery;
    EXPECT_EQ(Param(first, "el"), "<absent>");
    EXPECT_EQ(Param(first, "ev"), "<absent>");
    EXPECT_EQ(Param(second, "ea"), "Story Index 3 Started");
    EXPECT_EQ(Param(second, "el"), "12");
    EXPECT_EQ(Param(second, "ev"), "12");
    EXPECT_EQ(Param(second, "t"), "event");
}

TEST_F(GoogleAnalyticsTest, ExcludedCountrySendsNothingNotEvenTheGlobalSession) {
    // The global session is tied to the first run, so this precondition keeps the silence below
    // attributable to the country.
    ASSERT_TRUE(SavedData::first_run);
    random->Push(0.1);
    GoogleAnalytics::Init();
    GoogleAnalytics::TrackPageview("Loader");
    LoadConfig({{"ga_id", "UA-1-2"}, {"global_ga_id", "UA-9-9"}}, "FR");
    EXPECT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_SKIPPED);
    GoogleAnalytics::TrackPageview("House");
    EXPECT_TRUE(NothingArrives());
}

TEST_F(GoogleAnalyticsTest, SamplingDrawIsMadeOnceAndAnInstallationOutsideStaysOut) {
    // A draw of 0.7 lies above the configured amount of 0.5, so this installation falls outside
    // the sample and its stored flag goes from 1 to 0.
    random->Push(0.7);
    GoogleAnalytics::Init();
    EXPECT_EQ(SavedData::GetInt(GoogleAnalytics::GA_TRACK_ENABLED, -1), 1);
    GoogleAnalytics::TrackPageview("Loader");
    LoadConfig({{"ga_id", "UA-1-2"}, {"ga_track_amount", 0.5}});
    EXPECT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_SKIPPED);
    EXPECT_EQ(SavedData::GetInt(GoogleAnalytics::GA_TRACK_ENABLED, -1), 0);

    // Relaunching and resetting the statics leaves the saved data as the source of the earlier
    // draw and decision.
    Relaunch();
    GoogleAnalytics::ResetForTests();
    AppConfig::ResetForTests();
    const int drawsBefore = random->draws();
    GoogleAnalytics::Init();
    EXPECT_EQ(random->draws(), drawsBefore);
    EXPECT_DOUBLE_EQ(GoogleAnalytics::device_track_amount, 0.7);
    // An amount of 1.0 would admit the 0.7 draw, so the skipped state here comes from the stored
    // decision.
    LoadConfig({{"ga_id", "UA-1-2"}, {"ga_track_amount", 1.0}});
    EXPECT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_SKIPPED);
    EXPECT_TRUE(NothingArrives());
}

TEST_F(GoogleAnalyticsTest, AbAssignmentRidesOnOurHitsButNotOnTheGlobalSession) {
    Plumora::ABTesting::Init();
    random->Push(0.1);
    GoogleAnalytics::Init();
    GoogleAnalytics::TrackPageview("Loader");
    // LoadConfig is not used here because the test must be assigned after the settings are
    // published and before the state becomes loaded.
    PublishConfig({{"info", {{"country", "DE"}}},
                   {"settings",
                    {{"ga_id", "UA-1-2"},
                     {"global_ga_id", "UA-9-9"},
                     {"ab_tests", {{"tests", {{{"test_id", 7}, {"percentage", 1.0}, {"variants", {{{"variant_id", 3}}}}}}}}}}}});
    // With a percentage of 1.0 and a single variant, the assignment ends at test 7, variant 3,
    // which the query below carries.
    random->Push({0.5, 0.0});
    Plumora::ABTesting::AssignTest();
    AppConfig::state = AppConfig::STATE_LOADED;
    StepAnalytics(kFrame);

    ASSERT_TRUE(server.WaitForRequests(2, 5s));
    for (const testsupport::RecordedRequest& hit : server.Requests()) {
        if (Param(hit, "tid") == "UA-9-9") {
            EXPECT_EQ(Param(hit, "ec"), "App");
            EXPECT_EQ(Param(hit, "ea"), "Version");
            EXPECT_EQ(Param(hit, "el"), "FluffinsEngine_2021-02-25");
            EXPECT_EQ(Param(hit, "an"), "com.plumora.fluffins");
            EXPECT_EQ(Param(hit, "xid"), "<absent>");
        } else {
            EXPECT_EQ(Param(hit, "tid"), "UA-1-2");
            EXPECT_TRUE(hit.rawQuery.ends_with("&xid=7&xvar=3")) << hit.rawQuery;
        }
    }
}

TEST_F(GoogleAnalyticsTest, EmptyPropertyIdDisablesAndDropsTheQueue) {
    random->Push(0.1);
    GoogleAnalytics::Init();
    GoogleAnalytics::TrackPageview("Loader");
    LoadConfig({{"ga_id", ""}});
    EXPECT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_DISABLED);
    // The optional itself loses its value, so the page queued before the configuration is gone and
    // cannot be sent later.
    EXPECT_FALSE(GoogleAnalytics::url_stack.has_value());
    GoogleAnalytics::TrackEvent("FPS", "After 1 min", std::nullopt, 60);
    EXPECT_TRUE(NothingArrives());
}

TEST_F(GoogleAnalyticsTest, WithoutAnEndpointHitsAreMadeButNotSent) {
    // This replaces the settings made by the fixture, so the server still listens but the
    // analytics have no address for it.
    UseKitSettings(nlohmann::json::object());
    random->Push(0.1);
    GoogleAnalytics::Init();
    LoadConfig({{"ga_id", "UA-1-2"}});
    GoogleAnalytics::TrackPageview("House");
    GoogleAnalytics::TrackPageview("Golf");
    // Two page views are tracked but the notice appears once, so it is not repeated per hit.
    EXPECT_EQ(log.Count("GoogleAnalytics: no measurement endpoint is set, so hits are not sent"), 1);
    EXPECT_TRUE(NothingArrives());
}

}  // namespace
