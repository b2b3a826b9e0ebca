/*
 * Drives three event senders and compares what comes out at the far end. Firebase and Singular
 * calls end in recording SDK objects, whose event lists are read back, while Brenvolt events
 * travel as HTTP requests to a loopback server, whose received queries are read back. A sender has
 * to be initialised before its events go out, and Brenvolt also needs a published configuration
 * and a queued random value before its Init. The wrappers hold static state, so a test that
 * initialises one repeatedly calls ResetForTests in between.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/KitTest.h"
#include "engine/core/GameObject.h"
#include "kit/analytics/ImpressionData.h"

using Plumora::BrenvoltWrapper;
using Plumora::FirebaseWrapper;
using Plumora::SingularWrapper;

namespace {

using namespace std::chrono_literals;

class AnalyticsFrontsTest : public testsupport::KitTest {
protected:
    AnalyticsFrontsTest() { SavedData::Init(); }

    std::vector<std::string> EventSdkNames() const {
        std::vector<std::string> names;
        for (const auto& event : analytics->events()) names.push_back(event.name);
        return names;
    }
};

TEST_F(AnalyticsFrontsTest, ImpressionMilestonesReachBothSdksOnceTheyAreUp) {
    // Calls made before initialisation are dropped, not held back: the lists checked at the end
    // begin with the events that follow it.
    FirebaseWrapper::TrackAdImpressionEvent("ironSource", "video", "30", nullptr);
    SingularWrapper::TrackAdImpressionEvent("ironSource", "video", "30");
    EXPECT_TRUE(analytics->events().empty());
    EXPECT_TRUE(attribution->events().empty());

    FirebaseWrapper::InitializeFirebase();
    SingularWrapper::Init("key", "secret");
    Plumora::ImpressionData impression{"ironSource", "kidoz", "main", "rewarded_video", "USD", 0.25};
    FirebaseWrapper::TrackAdImpressionEvent("ironSource", "video", "30", &impression);
    SingularWrapper::TrackAdImpressionEvent("ironSource", "video", "30");
    // A count of 31 is no milestone, so it adds a plain ad_finished but no ad_finished_31, whereas
    // 30 produced both.
    FirebaseWrapper::TrackAdImpressionEvent("ironSource", "video", "31", nullptr);
    // Day 1 is past the first 24 hours, so the two passes leave a single ad_finished_24h_15 in
    // each SDK.
    for (int day : {0, 1}) {
        FirebaseWrapper::TrackAdFirst24hImpressions(day, "15");
        SingularWrapper::TrackAdFirst24hImpressions(day, "15");
    }
    FirebaseWrapper::TrackAdFirst24hImpressions(0, "16");

    EXPECT_EQ(EventSdkNames(),
              (std::vector<std::string>{"ad_finished", "ad_finished_30", "ad_finished", "ad_finished_24h_15"}));
    // The last six parameters come from the ImpressionData, with the revenue kept as a number and
    // the rest as text. Vectors are compared, so the order of the parameters counts as well.
    EXPECT_EQ(analytics->events()[0].parameters,
              (std::vector<platform::AnalyticsParameter>{{"ad_network", std::string("ironSource")},
                                                         {"ad_type", std::string("video")},
                                                         {"finished_count", std::string("30")},
                                                         {"ad_platform", std::string("ironSource")},
                                                         {"ad_source", std::string("kidoz")},
                                                         {"ad_unit_name", std::string("main")},
                                                         {"ad_format", std::string("rewarded_video")},
                                                         {"currency", std::string("USD")},
                                                         {"revenue", 0.25}}));
    EXPECT_EQ(attribution->eventNames(),
              (std::vector<std::string>{"app_open", "ad_finished", "ad_finished_30", "ad_finished_24h_15"}));
    // Index 1, because Init has already sent app_open as the first event.
    EXPECT_EQ(attribution->events()[1].args,
              (platform::IAttributionSdk::EventArgs{{"ad_network", "ironSource"}, {"ad_type", "video"}, {"finished_count", "30"}}));
}

TEST_F(AnalyticsFrontsTest, AttributionStartsOnlyWithItsObjectAKeyAndASecret) {
    struct Case {
        const char* name;
        bool hasInstance;
        const char* key;
        const char* secret;
        // The exact sequence of SDK calls. Credentials, data sharing limits, the under-13 flag and
        // the conversion handler all have to precede Initialize(), and app_open has to follow it.
        std::vector<std::string> calls;
        bool initialized;
    };
    const std::vector<Case> cases{
        {"no SDK object", false, "key", "secret", {}, false},
        {"no secret", true, "key", "", {"StopAllTracking()"}, false},
        {"key and secret", true, "key", "s3cr3t",
         {"SetSessionTimeout(43200)", "SetCredentials(key, set)", "LimitDataSharing(true)", "TrackingUnder13()",
          "SetConversionValueUpdatedHandler()", "Initialize()", "Event(app_open)"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SingularWrapper::ResetForTests();
        log.Clear();
        // A new recorder for each row starts with an empty call list. It has to be made current
        // before Init, which looks for the SDK object.
        auto sdk = std::make_shared<platform::RecordingAttributionSdk>(c.hasInstance);
        platform::AttributionSdk::SetCurrent(sdk);
        SingularWrapper::Init(c.key, c.secret);
        SingularWrapper::Init(c.key, c.secret);  // acts once
        EXPECT_EQ(sdk->calls(), c.calls);
        EXPECT_EQ(SingularWrapper::is_initialized(), c.initialized);
        EXPECT_EQ(log.Has("SingularWrapper:Init: Singular SDK instance is null"), !c.hasInstance);
        EXPECT_EQ(log.Has("Singular initialized"), c.initialized);
        // The recorder notes only that a secret was set, and the log must not show its text
        // either. The unusual spelling keeps the search from matching the ordinary word.
        EXPECT_FALSE(log.HasContaining("s3cr3t"));
    }
}

TEST_F(AnalyticsFrontsTest, FirstOpenGoesOutAboutFiveSecondsAfterTheStartOfAFirstRun) {
    ASSERT_TRUE(SavedData::first_run);
    engine::GameObject::Create("Singular")->AddComponent<SingularWrapper>();
    // One frame lets the component start before Init is called.
    StepFrames(1);
    SingularWrapper::Init("key", "secret");
    StepSeconds(4.9);
    EXPECT_EQ(attribution->eventNames(), (std::vector<std::string>{"app_open"}));
    // The stepped time is now 4.9 + 0.2 = 5.1 s, just past the delay. The longer step after it
    // shows that first_open is not repeated.
    StepSeconds(0.2);
    EXPECT_EQ(attribution->eventNames(), (std::vector<std::string>{"app_open", "first_open"}));
    StepSeconds(10);
    EXPECT_EQ(attribution->eventNames().size(), 2u);

    // The handler that writes this log line was registered during Init, so the order of the calls
    // matters here too.
    ASSERT_TRUE(attribution->RaiseConversionValueUpdated(7));
    EXPECT_TRUE(log.Has("Singular updated conversion value to 7"));
}

/// The in-house event log against a loopback service.
class BrenvoltTest : public AnalyticsFrontsTest {
protected:
    // Members are constructed before the constructor body runs, so the server already has its
    // address although it is declared further down.
    BrenvoltTest() { UseKitSettings({{"in_house_event_log_base_url", server.Url("/")}}); }

    // initAmount is the share of installations that send events: a draw of 0.2 against 0.5 enables
    // logging, and 0.7 does not. maxEvents caps the events of one run.
    void Configure(const std::string& url, double initAmount = 0.5, int maxEvents = 3) {
        PublishConfig({{"info", {{"production_app_id", "2714"}}},
                       {"settings",
                        {{"brenvolt_enabled", true},
                         {"brenvolt_url", url},
                         {"brenvolt_init_amount", initAmount},
                         {"brenvolt_max_events", maxEvents}}}});
    }

    testsupport::LoopbackServer server;
};

TEST_F(BrenvoltTest, EventsAreEncodedCappedPerRunAndLoadedAdsNeverCount) {
    Configure(server.Url("/log"));
    random->Push(0.2);
    BrenvoltWrapper::Init();
    EXPECT_TRUE(log.Has("Initializing brenvolt with track amount 0.2"));
    EXPECT_TRUE(BrenvoltWrapper::enabled);

    BrenvoltWrapper::Log("app_config", "none", "config_loaded", "source cached & more", 2.5);
    // Dropped without using up the limit of 3. If it counted, the call with ID 99 would already be
    // the fourth event and the object list at the end would be one short.
    BrenvoltWrapper::Log("ads", "ads_kidoz", "ads_loaded", "none", 0);
    BrenvoltWrapper::LogError("ads", BrenvoltWrapper::GetAdNetworkObjectByServiceID(7), "ads_failed_load", "no fill");
    // An ID without a known network gives the object "none" instead of failing.
    BrenvoltWrapper::LogError("ads", BrenvoltWrapper::GetAdNetworkObjectByServiceID(99), "ads_failed_show", "x");
    BrenvoltWrapper::LogError("ads", "ads_kidoz", "ads_failed_init", "the fourth");
    ASSERT_TRUE(server.WaitForRequests(3, 5s));
    // That something is not sent can only be shown by waiting, so this check uses up its whole 300
    // ms when it passes.
    EXPECT_FALSE(server.WaitForRequests(4, 300ms));

    bool sawConfig = false;
    // The requests may arrive in another order than they were logged. They are therefore told
    // apart by their type, and the objects are sorted before the comparison.
    for (const auto& request : server.Requests()) {
        EXPECT_EQ(request.path, "/log");
        EXPECT_NE(Param(request, "type"), "ads_loaded");
        EXPECT_NE(Param(request, "msg"), "the fourth");
        // The error events are sent without a value parameter, which Param reports as "<absent>".
        if (Param(request, "type") != "config_loaded") {
            EXPECT_EQ(Param(request, "value"), "<absent>");
            continue;
        }
        sawConfig = true;
        // The value is written with two decimals, 2.5 becoming 2.50. The & in the message has to
        // be encoded as %26, or it would end msg and start another parameter.
        EXPECT_EQ(request.rawQuery,
                  "category=app_config&object=none&type=config_loaded&value=2.50&msg=source%20cached%20%26%20more"
                  "&plaform=android&bundle_id=com.plumora.fluffins&app_version=1.0.0&production_app_id=2714");
    }
    EXPECT_TRUE(sawConfig);
    std::vector<std::string> objects;
    for (const auto& request : server.Requests()) objects.push_back(Param(request, "object"));
    std::sort(objects.begin(), objects.end());
    EXPECT_EQ(objects, (std::vector<std::string>{"ads_ironsource", "none", "none"}));
}

TEST_F(BrenvoltTest, InstallationOutsideTheSampleNeverSends) {
    Configure(server.Url("/log"), 0.5);
    random->Push(0.7);
    BrenvoltWrapper::Init();
    EXPECT_FALSE(BrenvoltWrapper::enabled);

    Relaunch();
    BrenvoltWrapper::ResetForTests();
    // The decision of the first launch is kept for the installation, so the second Init must not
    // draw again; a new draw could let an excluded installation in.
    const int drawsBefore = random->draws();
    BrenvoltWrapper::Init();
    EXPECT_EQ(random->draws(), drawsBefore);
    EXPECT_FALSE(BrenvoltWrapper::enabled);
    BrenvoltWrapper::Log("app_config", "none", "config_loaded", "source embedded", 0.1);
    EXPECT_FALSE(server.WaitForRequests(1, 300ms));
}

TEST_F(BrenvoltTest, OnlyAnAddressOnTheInHouseServiceIsUsed) {
    const std::string base = server.Url("");
    struct Case {
        std::string configured;
        bool used;
    };
    // The configured address has to continue the base with / or ?. If the server's port were 4000,
    // the third row would name port 40000, which a plain comparison of the beginning would accept
    // although it is another service.
    for (const Case& c : {Case{base + "/log", true}, Case{base + "?a=1", true}, Case{base + "0/log", false},
                          Case{"http://elsewhere.example/log", false}, Case{"", false}}) {
        SCOPED_TRACE(c.configured);
        UseKitSettings({{"in_house_event_log_base_url", base}});
        BrenvoltWrapper::ResetForTests();
        Configure(c.configured);
        random->Push(0.1);
        BrenvoltWrapper::Init();
        // A rejected address leaves logging_url empty, not at the value of the row before.
        EXPECT_EQ(BrenvoltWrapper::logging_url, c.used ? c.configured : "");
    }
    EXPECT_TRUE(log.Has("BrenvoltWrapper: the configured logging address is not on the in-house event service; "
                        "no events are sent"));
}

}  // namespace
