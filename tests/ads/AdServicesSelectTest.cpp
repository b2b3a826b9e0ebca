/*
 * Checks how AdServices turns a configuration into ad slots, orders the candidates for a keyword
 * and paces the loading of a slot. A typical test hands networks and placements to Configure, runs
 * a frame so that adapters start loading, completes those loads and asks SelectLocations for the
 * order. Draws come from a scripted random source, so a number has to be pushed before the
 * selection that consumes it. AdServices keeps its lists, state and countdowns in static members,
 * which the tests read and sometimes set directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/ads/AdsTestSupport.h"

using namespace adstest;
using Plumora::AdData;
using Plumora::AdLocation;
using Plumora::AdServices;

namespace {

class AdServicesSelectTest : public AdsTest {
protected:
    std::vector<int> Networks(const std::vector<std::shared_ptr<AdLocation>>& candidates) {
        std::vector<int> ids;
        for (const auto& candidate : candidates) ids.push_back(candidate->ad->ad_network_id);
        return ids;
    }
    // The frame comes first because that is when adapters are asked to load; LoadAll then
    // completes those loads.
    void LoadEverything() {
        Frame();
        for (auto& service : Made()) LoadAll(*service);
    }
};

TEST_F(AdServicesSelectTest, FillRateDrawPicksTheWinnerByTheScriptedNumber) {
    Configure(BaseSettings(), {Network(7, "IronSource"), Network(17, "PlumAds")},
              {{{"keyword", "reward_coins"},
                {"ad", {Placement(7, "a", "video", 30), Placement(17, "b", "video", 70)}}}});
    LoadEverything();
    // threshold = 100 * draw / 65536; the first candidate wins while its 30 reach the threshold.
    struct Case {
        int draw;
        std::vector<int> order;
    };
    // 19660 gives 29.9988, which 30 still reaches, so 7 stays first; 19661 gives 30.0003 and the
    // win passes to 17. The pair pins the boundary to a single draw.
    const Case cases[] = {{0, {7, 17}}, {19660, {7, 17}}, {19661, {17, 7}}, {65534, {17, 7}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        random->PushInt(c.draw);
        EXPECT_EQ(Networks(AdServices::SelectLocations("reward_coins")), c.order);
    }
    // Over uniform draws the 70 share wins about 70 % of selections.
    int second = 0;
    // Steps of 7 give 9363 draws. The 2809 of them up to 19660 go to network 7, so second ends at
    // 6554 and the ratio is about 0.70005.
    for (int draw = 0; draw < 65535; draw += 7) {
        random->PushInt(draw);
        if (AdServices::SelectLocations("reward_coins")[0]->ad->ad_network_id == 17) ++second;
    }
    EXPECT_NEAR(second / (65535.0 / 7), 0.70, 0.01);
}

// Priority 1 puts 17 ahead of the two placements with priority 2, and 7 stays before 3 because it
// is configured earlier. The fill rates are all 0, so the pushed draw must not reorder the tie.
TEST_F(AdServicesSelectTest, LowerPriorityGoesFirstAndEqualPrioritiesKeepConfigurationOrder) {
    Configure(BaseSettings(), {Network(7, "IronSource"), Network(17, "PlumAds"), Network(3, "SuperAwesome")},
              {{{"keyword", "reward_coins"},
                {"ad", {Placement(7, "a", "video", 0, 2), Placement(17, "b", "video", 0, 1),
                        Placement(3, "c", "video", 0, 2)}}}});
    LoadEverything();
    random->PushInt(12345);
    EXPECT_EQ(Networks(AdServices::SelectLocations("reward_coins")), (std::vector<int>{17, 7, 3}));
}

TEST_F(AdServicesSelectTest, NetworkOrderIsConsumedOneIdPerSelection) {
    nlohmann::json settings = BaseSettings();
    settings["ad_priorities"] = {{{"type", "video"}, {"ad_networks", {7, 17}}}};
    Configure(settings, {Network(17, "PlumAds"), Network(7, "IronSource")},
              {{{"keyword", "reward_coins"},
                {"ad", {Placement(17, "b", "video", 0), Placement(7, "a", "video", 0)}}}});
    LoadEverything();
    std::vector<int> firsts;
    // The first selection takes 7 off the list, the second takes 17, and the third finds the list
    // empty and falls back to configuration order, where 17 leads. SelectLocations therefore
    // changes state: a call made just to look uses up an entry.
    for (int show = 0; show < 3; ++show) {
        random->PushInt(0);
        firsts.push_back(AdServices::SelectLocations("reward_coins")[0]->ad->ad_network_id);
    }
    EXPECT_EQ(firsts, (std::vector<int>{7, 17, 17}));
    EXPECT_TRUE(AdServices::ad_priorities["video"].empty());
}

TEST_F(AdServicesSelectTest, SharedPlacementHasOneSlotAndUnknownNetworksAreDropped) {
    Configure(BaseSettings(), {Network(7, "IronSource"), Network(99, "Nobody")},
              {{{"keyword", "start"}, {"ad", {Placement(7, "inter", "interstitial"), Placement(99, "x", "interstitial")}}},
               {{"keyword", "between_scenes"}, {"ad", {Placement(7, "inter", "interstitial")}}}});
    // Three placements are read, but two name the same network and key and so share one AdData.
    // The entry for network 99 stays in ad_locations; its slot is dropped from unique_ads alone.
    EXPECT_EQ(AdServices::ad_locations.size(), 3u);
    ASSERT_EQ(AdServices::unique_ads.size(), 1u) << "network 99 has no adapter, so its slot is removed";
    EXPECT_EQ(AdServices::ad_locations[0]->ad, AdServices::ad_locations[2]->ad);
    EXPECT_EQ(AdServices::unique_ads[0]->ad_location, AdServices::ad_locations[2].get()) << "the last read wins";
    LoadEverything();
    AdServices::forced_ads_timeout = -1;
    EXPECT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_START));
    EXPECT_EQ(AdServices::ad_locations[1]->ad->state, AdData::STATE_EMPTY);

    // The console's re-enable runs the step again: same lists, no second adapter.
    AdServices::state = AdServices::STATE_LOADING_CONFIG;
    Frame();
    EXPECT_EQ(AdServices::ad_locations.size(), 3u);
    EXPECT_EQ(AdServices::unique_ads.size(), 1u);
    EXPECT_EQ(AdServices::ad_services.size(), 1u);
    EXPECT_EQ(Adapter(7).ads.size(), 1u);
}

TEST_F(AdServicesSelectTest, AdapterThatFailsToStartIsLeftOutAndChildOnlyNetworksSkipOlderPlayers) {
    // Registered before Configure, because that is when adapters are created. The exception must
    // cost just this network: the others are still considered and the state still becomes enabled.
    Plumora::AdServiceRegistry::Register("Plumora.IronSourceWrapper", [] {
        auto service = std::make_shared<FakeAdService>(7);
        service->throwOnInit = true;
        return service;
    });
    AdServices::age_over_kids_protection_limit = true;
    Configure(BaseSettings(), {Network(7, "IronSource"), Network(4, "Kidoz", {{"allow_no_comp", false}}),
                               Network(17, "PlumAds")},
              {{{"keyword", "start"}, {"ad", {Placement(17, "inter", "interstitial")}}}});
    EXPECT_TRUE(log.Has("Failed to add ad service ID: IronSource with error: bridge unreachable")) << log.Dump();
    ASSERT_EQ(AdServices::ad_services.size(), 1u);
    EXPECT_EQ(AdServices::ad_services[0]->service_id, 17);
    EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
}

TEST_F(AdServicesSelectTest, UnansweredLoadsBackOffThreeSixTwelveAndStopAtMaxAttempts) {
    Configure(BaseSettings(), nlohmann::json::array({Network(7, "IronSource", {{"max_rewarded_video_attempts", 3}})}),
              {{{"keyword", "reward_coins"}, {"ad", {Placement(7, "a", "video")}}}});
    FakeAdService& adapter = Adapter(7);
    Frame();
    ASSERT_EQ(adapter.loads.size(), 1u);
    const AdData& slot = *AdServices::unique_ads[0];
    EXPECT_EQ(slot.max_attempts, 3);

    // Seconds of frames until `done`, at most `limit`.
    auto timeUntil = [this](const std::function<bool()>& done, double limit) {
        // The condition is tested before each frame, so the result is accurate to about one frame.
        // If it never comes true the result is about the limit of 60, which fails the checks
        // below.
        double elapsed = 0;
        while (!done() && elapsed < limit) {
            Frame();
            elapsed += kFrame;
        }
        return elapsed;
    };
    // Each unanswered load times out after 10 s, then the next starts 3, 6 s later; the third
    // failure reaches max_attempts 3.
    for (double wait : {3.0, 6.0}) {
        SCOPED_TRACE(wait);
        EXPECT_NEAR(timeUntil([&] { return slot.state == AdData::STATE_EMPTY; }, 60), 10, 0.05);
        const size_t loads = adapter.loads.size();
        EXPECT_NEAR(timeUntil([&] { return adapter.loads.size() > loads; }, 60), wait, 0.05);
    }
    EXPECT_NEAR(timeUntil([&] { return slot.state == AdData::STATE_EMPTY; }, 60), 10, 0.05);
    // Three failures take attempt from 0 to 3, and the wait is 3 << (attempt - 1): 3, 6, then 12.
    // The 12 is stored even though no load follows it.
    EXPECT_EQ(slot.attempt, 3);
    EXPECT_NEAR(slot.preload_timeout, 12, 0.05);
    // Far longer than the 12 s wait, so it is the attempt limit and not the back-off that holds
    // back a fourth load.
    Seconds(300);
    EXPECT_EQ(adapter.loads.size(), 3u) << "no load past max_attempts";
}

TEST_F(AdServicesSelectTest, SlotBackOffAndStates) {
    EXPECT_EQ(AdData::GetTimeoutLenght(-1), 0);
    EXPECT_EQ(AdData::GetTimeoutLenght(0), 0);
    EXPECT_EQ(AdData::GetTimeoutLenght(1), 3);
    EXPECT_EQ(AdData::GetTimeoutLenght(4), 24);
    // 3 << 29 is 1610612736, the last step of this doubling that fits a signed 32-bit int.
    EXPECT_EQ(AdData::GetTimeoutLenght(1000), 3 << 29) << "capped, no overflow";
    AdData slot(7, "k", "k", "video", nullptr);
    // A load puts attempt at -1, so the next SetEmpty raises it to 0, whose delay is 0: a slot
    // that held an ad can reload at once, while a failed load has to wait.
    slot.SetLoaded();
    EXPECT_EQ(slot.attempt, -1);
    slot.SetEmpty();
    EXPECT_EQ(slot.attempt, 0);
    EXPECT_EQ(slot.preload_timeout, 0);
}

TEST(AdLocation, ForcedAndSoftKeywords) {
    EXPECT_TRUE(AdLocation::IsLocationForced(AdLocation::KEYWORD_BRANCH_END));
    // The constant's name and its text differ: placements for KEYWORD_BRANCH_END are configured
    // under "forced".
    EXPECT_EQ(AdLocation::KEYWORD_BRANCH_END.keyword(), "forced");
    EXPECT_FALSE(AdLocation::IsLocationSoft(AdLocation::KEYWORD_START));
    EXPECT_FALSE(AdLocation::IsLocationForced(AdLocation::KEYWORD_PURCHASE_LIVE));
    EXPECT_EQ(AdLocation::all_locations.back().keyword(), "branch_start_end");
}

}  // namespace

namespace {

TEST_F(AdServicesSelectTest, AdsLogMarksEachSlotsState) {
    Configure(BaseSettings(), {Network(7, "IronSource"), Network(17, "PlumAds")},
              {{{"keyword", "between_scenes"},
                {"ad", {Placement(7, "a", "interstitial"), Placement(17, "b", "interstitial")}}},
               {{"keyword", "movie_theater"}, {"ad", {Placement(7, "c", "video")}}}});
    // The third slot is left untouched and so prints as empty. No frame runs in between, since a
    // frame can start loads and change the marks.
    AdServices::unique_ads[0]->SetLoaded();
    AdServices::unique_ads[1]->SetStartedLoading();
    EXPECT_EQ(AdServices::GetAdsLog(),
              "between_scenes: IronSource interstitial (<b><color=green>+</color></b>)\n"
              "between_scenes: PlumAds interstitial (<b>?</b>)\n"
              "movie_theater: IronSource video (<b><color=red>-</color></b>)\n");
    EXPECT_EQ(AdServices::GetAdsLogForLocation("start"), "");
}

TEST_F(AdServicesSelectTest, PrivacyHandshakeHoldsTheConfigurationUntilCollectedAndUnlocked) {
    // Has to come before the configuration is published, or the configuration step would go
    // straight on to initialisation. Leaving the waiting state takes both PrivacySettingsCollected
    // and UnlockPrivacyInit, and the frame after each call gives the state a chance to move.
    AdServices::WaitForPrivacySettings(true);
    EXPECT_TRUE(log.Has("AdServices.WaitForPrivacySettings: Initialized successfully!"));
    AdServices::SetAgeOverKidsProtectionLimit(true);
    AdServices::SetDataCollectionConsent(true);
    AdServices::SetUserAge(9);
    EXPECT_EQ(SavedData::GetInt(AdServices::USER_AGE_KEY, 0), 9);
    Configure(BaseSettings(), nlohmann::json::array({Network(7, "IronSource")}),
              {{{"keyword", "start"}, {"ad", {Placement(7, "a", "interstitial")}}}});
    EXPECT_EQ(AdServices::state, AdServices::STATE_WAITING_FOR_PRIVACY_SETTINGS);
    AdServices::PrivacySettingsCollected();
    Frame();
    EXPECT_EQ(AdServices::state, AdServices::STATE_WAITING_FOR_PRIVACY_SETTINGS) << "still locked";
    AdServices::UnlockPrivacyInit();
    Frame();
    EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
    EXPECT_TRUE(log.Has("Initializing AdServices with age over True, age 9, data True")) << log.Dump();
    AdServices::WaitForPrivacySettings(false);
    EXPECT_TRUE(log.Has("AdServices.WaitForPrivacySettings: Failed to initialize."));
}

}  // namespace
