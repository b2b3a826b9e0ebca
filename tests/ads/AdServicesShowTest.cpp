/*
 * Follows an ad from the question whether it may show to the single answer its caller gets.
 * CanShowAd weighs countdowns, build kind, enabled types and loaded slots; ShowAd then mutes the
 * game and hands over to the adapter. The show ends through the SDK's close, the adapter's show
 * lock or the facade's watchdog, and the callback runs on a later frame, so tests call Frame after
 * Close. Frames drive the countdowns, while the time an ad was on screen can be advanced
 * separately through the clock.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "tests/ads/AdsTestSupport.h"

using namespace adstest;
using Plumora::AdData;
using Plumora::AdLocation;
using Plumora::AdServices;
using Plumora::AppConfig;

namespace {

class AdServicesShowTest : public AdsTest {
protected:
    /// Network 7 serves "between_scenes", "forced", "purchase_live" and "start_panel".
    void ConfigureOneNetwork(nlohmann::json settings) {
        // Both interstitial keywords name the placement "inter", so they share one slot, and a
        // show at either of them uses up the ad of both.
        Configure(settings, nlohmann::json::array({Network(7, "IronSource")}),
                  {{{"keyword", "between_scenes"}, {"location_id", 2}, {"ad", {Placement(7, "inter", "interstitial")}}},
                   {{"keyword", "forced"}, {"location_id", 5}, {"ad", {Placement(7, "inter", "interstitial")}}},
                   {{"keyword", "purchase_live"}, {"location_id", 4}, {"ad", {Placement(7, "rewarded", "video")}}},
                   {{"keyword", "start_panel"}, {"location_id", 3}, {"ad", {Placement(7, "panel", "panel")}}}});
        Frame();
        LoadAll(Adapter(7));
    }
};

TEST_F(AdServicesShowTest, BetweenScenesWaitsForTheFirstDelayThenTheGapAfterEachShow) {
    nlohmann::json settings = BaseSettings();
    settings["first_ad_delay"] = 30;
    settings["next_ad_delay"] = 20;
    ConfigureOneNetwork(settings);
    ASSERT_EQ(AdServices::state, AdServices::STATE_ENABLED);

    EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_BETWEEN_SCENES));
    EXPECT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_PURCHASE_LIVE)) << "rewarded keywords are not spaced";
    Seconds(29.5);
    EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_BETWEEN_SCENES));
    Seconds(0.6);
    ASSERT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_BETWEEN_SCENES));

    int calls = 0;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_BETWEEN_SCENES, [&](bool) { ++calls; }));
    Adapter(7).Close(true);
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_GE(AdServices::forced_ads_timeout, 19.9);
    Frame();
    // The show used up the ad, so the slot is filled again first. Otherwise the refusal below
    // could come from an empty slot instead of the 20 s gap.
    LoadAll(Adapter(7));
    EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_BETWEEN_SCENES));
    Seconds(20.1);
    EXPECT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_BETWEEN_SCENES));
}

TEST_F(AdServicesShowTest, ForcedNeedsBothCountdownsAndAShowThereRaisesTheSecond) {
    nlohmann::json settings = BaseSettings();
    settings["first_ad_delay"] = 1;
    settings["forced_video_ad_interval"] = 5;
    ConfigureOneNetwork(settings);

    Seconds(1.2);
    EXPECT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_BETWEEN_SCENES));
    EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_BRANCH_END));
    Seconds(4);
    ASSERT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_BRANCH_END));
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_BRANCH_END, nullptr));
    // The countdown had run out for the show to be allowed, so a value of 5 means it was raised
    // again. No frame has run since, which shows that ShowAd itself raises it, without waiting for
    // the close.
    EXPECT_GE(AdServices::forced_location_branch_end_timeout, 5);
}

TEST_F(AdServicesShowTest, FullBuildShowsOnlySoftLocations) {
    ConfigureOneNetwork(BaseSettings());
    Frame();
    // Set after the slots are loaded, so the refusals below come from the build kind, which
    // CanShowAd looks up when it is called.
    AppConfig::bundle_id_postfix = ".full";
    EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_PURCHASE_LIVE));
    EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_BETWEEN_SCENES));
    EXPECT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_START_PANEL));
}

TEST_F(AdServicesShowTest, SwitchedOffTypesNeverShowEvenWhenLoaded) {
    nlohmann::json settings = BaseSettings();
    settings["rewarded_ads_enabled"] = false;
    // Two placements at one keyword: a video (switched off) and an interstitial.
    Configure(settings, nlohmann::json::array({Network(7, "IronSource")}),
              {{{"keyword", "purchase_live"},
                {"ad", {Placement(7, "rewarded", "video", 100, 0), Placement(7, "inter", "interstitial", 0, 1)}}}});
    Frame();
    LoadAll(Adapter(7));
    ASSERT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_PURCHASE_LIVE));
    auto candidates = AdServices::SelectLocations("purchase_live");
    // The video has priority 0 against 1 and a fill rate of 100, so it would lead the order if its
    // type were enabled. The switch has to remove it from the candidates, not just move it back.
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0]->ad->type, "interstitial");
    EXPECT_FALSE(AdServices::RewardedAdsEnabled());
}

// Covers three refusals: no configuration yet, a keyword without a placement, and an adapter that
// is not ready. In each, the false from ShowAd is the whole answer, so a caller that waits for the
// callback would wait forever.
TEST_F(AdServicesShowTest, NoReadyLocationAnswersNoAdAndNeverCallsBack) {
    int calls = 0;
    // Before the configuration: rewarded ads are offered, but nothing shows.
    AdServices::Init();
    EXPECT_TRUE(AdServices::RewardedAdsEnabled());
    EXPECT_FALSE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [&](bool) { ++calls; }));

    ConfigureOneNetwork(BaseSettings());
    EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_REWARD_COINS));
    EXPECT_FALSE(AdServices::ShowAd(AdLocation::KEYWORD_REWARD_COINS, [&](bool) { ++calls; }));
    Adapter(7).ready = false;  // loaded slot, but the SDK has nothing
    EXPECT_FALSE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [&](bool) { ++calls; }));
    // Outlasts both the 5 s show lock and the 60 s watchdog, so a refused show that had left
    // either one armed would be noticed here.
    Seconds(70);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
}

TEST_F(AdServicesShowTest, VolumeIsZeroExactlyWhileAShowRuns) {
    ConfigureOneNetwork(BaseSettings());
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    bool outcome = false;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [&](bool success) { outcome = success; }));
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    Frame();
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    // 12 s on screen, the SDK says "not completed", the reward time is 10 s: it pays.
    clock->Advance(12);
    Adapter(7).Close(false);
    Frame();
    EXPECT_TRUE(outcome);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
}

TEST_F(AdServicesShowTest, ShortShowReportedNotCompletedDoesNotPay) {
    ConfigureOneNetwork(BaseSettings());
    // Starts as the opposite of the expected result, so a callback that never ran cannot pass for
    // a false answer.
    bool outcome = true;
    int calls = 0;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [&](bool success) {
        outcome = success;
        ++calls;
    }));
    clock->Advance(4);
    Adapter(7).Close(false);
    Frame();
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(outcome);
}

TEST_F(AdServicesShowTest, ShowWhoseSdkNeverAnswersEndsOnceThroughTheShowLock) {
    testsupport::LoopbackServer server;
    UseEventLog(server);
    ConfigureOneNetwork(BaseSettings());
    int calls = 0;
    bool outcome = true;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_BETWEEN_SCENES, [&](bool success) {
        ++calls;
        outcome = success;
    }));
    // The fake has no show lock of its own beyond the base one, which ends it after 5 s.
    Seconds(4.9);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    Seconds(0.3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(outcome) << "a show that the lock ends counts as watched";
    ASSERT_TRUE(server.WaitForRequests(2, std::chrono::seconds(5)));
    EXPECT_EQ(EventLogTypes(server), (std::vector<std::string>{"ads_removed_show_lock", "ads_shown"}));
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    // Runs past the 60 s watchdog, which must not answer a second time for a show the lock has
    // already ended.
    Seconds(70);
    EXPECT_EQ(calls, 1);
}

/// An adapter that reads its location when the show ends, as the networks' trackers do.
class TrackingAdService : public FakeAdService {
public:
    TrackingAdService() : FakeAdService(7) {}
    // Follows the adapter's pointers to the location and slot of the show before Close can reset
    // them. The objects behind them therefore have to outlive any rebuild of the lists made during
    // the show.
    void CloseAndTrack(bool completed) {
        closedAt = location_showing ? location_showing->keyword.keyword() : "<none>";
        slotKey = ad_showing ? ad_showing->key : "<none>";
        Close(completed);
    }
    std::string closedAt, slotKey;
};

TEST_F(AdServicesShowTest, AConfigurationRebuiltDuringAShowLeavesTheShowsLocationAlive) {
    auto service = std::make_shared<TrackingAdService>();
    // Returns the one instance made above, so the test keeps hold of it as a TrackingAdService and
    // can call CloseAndTrack.
    Plumora::AdServiceRegistry::Register("Plumora.IronSourceWrapper", [service] {
        Made().push_back(service);
        return service;
    });
    ConfigureOneNetwork(BaseSettings());
    int calls = 0;
    bool outcome = false;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [&](bool success) {
        ++calls;
        outcome = success;
    }));
    // The console's re-enable runs the configuration step again while the ad is on screen.
    AdServices::ReadAppConfig();
    // The second rebuild is the harder case: the show's objects are by now in the retired lists,
    // and replacing those with the lists just retired would destroy them.
    AdServices::ReadAppConfig();
    service->CloseAndTrack(true);
    Frame();
    EXPECT_EQ(service->closedAt, "purchase_live");
    EXPECT_EQ(service->slotKey, "rewarded");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(outcome);
    // With no show on, the next rebuild lets the old lists go.
    AdServices::ReadAppConfig();
    EXPECT_TRUE(AdServices::retired_ad_locations.empty());
    EXPECT_TRUE(AdServices::retired_unique_ads.empty());
}

/// An adapter that overrides the show lock away: only the facade's watchdog is left.
class SilentAdService : public FakeAdService {
public:
    SilentAdService() : FakeAdService(7) {}
    void Update() override {}
};

TEST_F(AdServicesShowTest, WatchdogAnswersTheCallbackWhenNoShowLockDoes) {
    Plumora::AdServiceRegistry::Register("Plumora.IronSourceWrapper", [] {
        auto service = std::make_shared<SilentAdService>();
        Made().push_back(service);
        return service;
    });
    ConfigureOneNetwork(BaseSettings());
    int calls = 0;
    bool outcome = true;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [&](bool success) {
        ++calls;
        outcome = success;
    }));
    // The watchdog fires at 60 s: nothing at 59.5, an answer by 60.5. Unlike the show lock it
    // reports false, so a show that ends this way does not pay, and it also has to restore the
    // volume, the state and active_service.
    Seconds(59.5);
    EXPECT_EQ(calls, 0);
    Seconds(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
    EXPECT_EQ(AdServices::active_service, nullptr);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    // A late close from the SDK changes nothing for the caller.
    Adapter(7).Close(true);
    Frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(AdServicesShowTest, PauseDuringAShowIsReportedOncePerPause) {
    testsupport::LoopbackServer server;
    ConfigureOneNetwork(BaseSettings());
    UseEventLog(server);
    AdServices::OnApllicationPause(true);  // no show: nothing to report
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, nullptr));
    // Pause, resume, pause gives two exit events: the resume sends nothing but lets the next pause
    // count again. The close then adds ads_shown as the third request.
    AdServices::OnApllicationPause(true);
    AdServices::OnApllicationPause(false);
    AdServices::OnApllicationPause(true);
    Adapter(7).Close(true);
    Frame();
    ASSERT_TRUE(server.WaitForRequests(3, std::chrono::seconds(5)));
    EXPECT_EQ(EventLogTypes(server),
              (std::vector<std::string>{"ads_exit_while_playing", "ads_exit_while_playing", "ads_shown"}));
}

}  // namespace
