/*
 * Checks what an ad event leaves behind: a tracking request, the show counters and the analytics
 * events. The fixture configures one interstitial placement and points the tracker link at a local
 * server, so TrackEvent and CallUrl send real requests whose query the tests read back. Counting
 * and analytics do not depend on the tracker switch, which stops just the requests. Requests
 * arrive asynchronously, so tests wait for them before they look.
 */
#include <gtest/gtest.h>

#include "ads/AnalyticsHelper.h"
#include "ads/StatsTracker.h"
#include "tests/ads/AdsTestSupport.h"

using namespace adstest;
using Plumora::AdLocation;
using Plumora::AdService;
using Plumora::AdServices;
using Plumora::AnalyticsHelper;

namespace {

class AdTrackingTest : public AdsTest {
protected:
    AdTrackingTest() {
        Configure(Settings(), nlohmann::json::array({Network(7, "Test Ads")}),
                  {{{"keyword", "between_scenes"},
                    {"location_id", 2},
                    {"ad", {Placement(7, "inter key", "interstitial", 100, 0, 201, 9)}}}});
        // Owned by ad_locations, so the pointer holds until the configuration is read again.
        location = AdServices::ad_locations.at(0).get();
    }

    nlohmann::json Settings() {
        nlohmann::json settings = BaseSettings();
        settings["ad_tracker_enabled"] = true;
        // The constructor body already calls this, which works because the server member is
        // initialised before that body runs.
        settings["ad_tracker_link"] = server.Url("/track");
        return settings;
    }

    // Waits for the given number of requests but returns whatever has arrived, so callers also
    // check the size to catch a request too many.
    std::vector<testsupport::RecordedRequest> Tracked(size_t count) {
        EXPECT_TRUE(server.WaitForRequests(count, std::chrono::seconds(5)));
        return server.Requests();
    }

    testsupport::LoopbackServer server;
    AdLocation* location = nullptr;
};

TEST_F(AdTrackingTest, ShowUrlHasItsParametersInOrderWithEveryValueEncoded) {
    AdService& service = Adapter(7);
    Plumora::ImpressionData impression;
    impression.ad_source = "Ad Net&Co";
    service.TrackEvent(AdService::EVENT_SHOW, location, "interstitial", &impression);
    auto requests = Tracked(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/track");
    std::vector<std::string> keys;
    for (const auto& [key, value] : requests[0].query) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"action", "ad_network", "ad_type", "ad_count", "ad_source", "ad_id",
                                              "ad_key", "ad_location", "ad_campaign_id", "platform", "bundle_id",
                                              "app_version"}));
    // The raw text is needed to see the encoding. Left as it is, the & in "Ad Net&Co" would end
    // ad_source early and start a parameter named Co.
    const std::string& raw = requests[0].rawQuery;
    EXPECT_NE(raw.find("ad_network=Test%20Ads"), std::string::npos) << raw;
    EXPECT_NE(raw.find("ad_source=Ad%20Net%26Co"), std::string::npos) << raw;
    EXPECT_NE(raw.find("ad_key=inter%20key"), std::string::npos) << raw;
    // The count includes the show being reported, so the first one says 1. The 201 and 9 below are
    // the last two arguments of the fixture's Placement.
    EXPECT_EQ(Param(requests[0], "ad_count"), "1");
    EXPECT_EQ(Param(requests[0], "ad_id"), "201");
    EXPECT_EQ(Param(requests[0], "ad_campaign_id"), "9");
    EXPECT_EQ(Param(requests[0], "platform"), "android");
    EXPECT_EQ(AdServices::interstitials_shown, 1);
    EXPECT_EQ(AdServices::total_shown, 1);
}

TEST_F(AdTrackingTest, RequestsAndPanelsAreCountedOnlyAsThePartsSay) {
    AdService& service = Adapter(7);
    // "request" is sent only with its own switch.
    service.TrackEvent(AdService::EVENT_REQUEST, location, "interstitial", nullptr);
    // A panel "show" counts nothing and says ad_count=0.
    service.TrackEvent(AdService::EVENT_SHOW, nullptr, "panel", nullptr);
    // Two events went out and one request is expected. Its action is "show", so the earlier
    // "request" event was dropped and not merely late.
    auto requests = Tracked(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(Param(requests[0], "action"), "show");
    EXPECT_EQ(Param(requests[0], "ad_count"), "0");
    // The event was tracked with a null location, which leaves the parameter out instead of
    // sending it empty.
    EXPECT_EQ(Param(requests[0], "ad_location"), "<absent>");
    EXPECT_EQ(AdServices::total_shown, 0);
    EXPECT_EQ(SavedData::GetInt(AnalyticsHelper::TOTAL_ADS_FINISHED_KEY, 0), 0);
}

TEST_F(AdTrackingTest, TrackerSwitchedOffSendsNothingAndAGivenPlatformIsNotRepeated) {
    Plumora::StatsTracker::CallUrl(server.Url("/track?action=click&platform=ios"));
    auto requests = Tracked(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rawQuery.find("platform=android"), std::string::npos) << requests[0].rawQuery;
    EXPECT_NE(requests[0].rawQuery.find("bundle_id="), std::string::npos);

    Plumora::AppConfig::settings->ad_tracker_enabled = false;
    Plumora::StatsTracker::CallUrl(server.Url("/track?action=load"));
    // There is no arrival to wait for when nothing should be sent, so the test gives a stray
    // request 200 ms to turn up before it counts again.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(AdTrackingTest, QueryStartAndAdSource) {
    EXPECT_EQ(AnalyticsHelper::GetStartOfQueryParameter("https://t.example/a"), "?");
    // The result is whatever must come before the next parameter: "?" when the query has not
    // begun, nothing right after a bare "?", and "&" after an existing parameter.
    EXPECT_EQ(AnalyticsHelper::GetStartOfQueryParameter("https://t.example/a?"), "");
    EXPECT_EQ(AnalyticsHelper::GetStartOfQueryParameter("https://t.example/a?x=1"), "&");
    std::string url = "https://t.example/a";
    Plumora::ImpressionData empty;
    AnalyticsHelper::AppendAdSourceParameterToURL(url, &empty);
    // Impression data without a source is reported as unknown, whereas a null pointer, as below,
    // adds no parameter at all.
    EXPECT_EQ(url, "https://t.example/a?ad_source=unknown");
    std::string untouched = "https://t.example/a";
    AnalyticsHelper::AppendAdSourceParameterToURL(untouched, nullptr);
    EXPECT_EQ(untouched, "https://t.example/a");
}

TEST_F(AdTrackingTest, ShowsCountTowardsImpressionEventsAndRevenueGoesStraightToTheSdk) {
    Plumora::AppConfig::settings->ad_tracker_enabled = false;
    // Places the first launch one hour back, inside the 24-hour window that the milestone event
    // depends on.
    SavedData::first_launch_timestamp = clock->UtcNowUnixSeconds() - 3600;
    Plumora::FirebaseWrapper::InitializeFirebase();
    Plumora::ImpressionData impression{"ironSource", "unity", "Rewarded", "rewarded_video", "USD", 0.25};
    AdService& service = Adapter(7);
    service.TrackEvent(AdService::EVENT_SHOW, location, "video", &impression);
    service.TrackEvent(AdService::EVENT_CLICK, location, "video", nullptr);
    service.TrackEvent(AdService::EVENT_SHOW, location, "interstitial", nullptr);
    // Two shows count and the click between them does not. The total grows although the tracker is
    // off.
    EXPECT_EQ(SavedData::GetInt(AnalyticsHelper::TOTAL_ADS_FINISHED_KEY, 0), 2);

    int revenue = 0;
    for (const auto& event : analytics->events()) {
        if (event.name != "ad_impression") continue;
        ++revenue;
        // Of the two shows just the first carries impression data, so one ad_impression event is
        // expected. Its revenue has to be stored as a double: std::get throws if the parameter
        // holds another type, such as a string.
        ASSERT_EQ(event.parameters.size(), 6u);
        EXPECT_EQ(std::get<std::string>(event.parameters[1].value), "unity");
        EXPECT_EQ(std::get<double>(event.parameters[5].value), 0.25);
    }
    EXPECT_EQ(revenue, 1);
    // The second show within the first day is a first-24-hours milestone.
    std::vector<std::string> names;
    for (const auto& event : analytics->events()) names.push_back(event.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "ad_finished_24h_2"), names.end()) << ::testing::PrintToString(names);
}

}  // namespace
