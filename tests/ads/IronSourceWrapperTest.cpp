/*
 * Runs the real IronSource adapter under the ad facade, with a recording SDK in place of the
 * platform's. Calls going out are compared as strings in the SDK's log; events coming in are
 * raised on the listener, followed by a frame in which adapter and facade act on them. Most tests
 * configure one network with three placements, mark the slots as loaded and then show an ad.
 * Several outcomes depend on how many frames or seconds pass between events, so the stepping is
 * part of what is tested.
 */
#include <gtest/gtest.h>

#include "ads/networks/IronSourceWrapper.h"
#include "platform/sdk/recording/RecordingIronSourceSdk.h"
#include "tests/ads/AdsTestSupport.h"

using namespace adstest;
using Plumora::AdData;
using Plumora::AdLocation;
using Plumora::AdServices;
using Plumora::IronSourceWrapper;

namespace {

class IronSourceWrapperTest : public AdsTest {
protected:
    // The base constructor has already registered the fakes, so registering the same name here
    // replaces one of them. The SDK has to be current before a test configures the facade, because
    // the adapter looks for it while starting.
    IronSourceWrapperTest() {
        // The real adapter, not the facade test's fake.
        Plumora::AdServiceRegistry::Register("Plumora.IronSourceWrapper",
                                             [] { return std::make_shared<IronSourceWrapper>(); });
        platform::IronSourceSdk::SetCurrent(sdk);
    }
    // The current SDK is global state, so it is put back to none before the next test.
    ~IronSourceWrapperTest() override { platform::IronSourceSdk::SetCurrent(nullptr); }

    void ConfigureIronSource(const std::string& key = "app-key") {
        // Both key settings get the same value, so an empty argument leaves the adapter no other
        // key to fall back on.
        Configure(BaseSettings(), nlohmann::json::array({Network(7, "IronSource", {{"key1", key}, {"key1_no_comp", key}})}),
                  {{{"keyword", "between_scenes"}, {"ad", {Placement(7, "DefaultInterstitial", "interstitial")}}},
                   {{"keyword", "purchase_live"}, {"ad", {Placement(7, "DefaultRewarded", "video")}}},
                   {{"keyword", "scene_banner"}, {"ad", {Placement(7, "DefaultBanner", "banner")}}}});
    }
    // The configuration lists a single network, so index 0 is this adapter. The cast relies on the
    // constructor's registration having replaced the fake.
    IronSourceWrapper& Wrapper() { return static_cast<IronSourceWrapper&>(*AdServices::ad_services.at(0)); }
    // The frame after the event counts: a test that measures waiting in frames has to include it
    // or call the adapter directly. A failed assertion here leaves only this helper, not the
    // calling test.
    void Raise(std::function<void(platform::IIronSourceListener&)> event) {
        ASSERT_TRUE(sdk->Raise(std::move(event)));
        Frame();
    }
    /// Both slots answered as loaded by the SDK.
    void LoadBoth() {
        // This frame lets the facade start its loads, so the slots are waiting when the ready
        // events arrive. The SDK's flags are set first so that they agree with those events.
        Frame();
        sdk->interstitialReady = true;
        sdk->rewardedVideoAvailable = true;
        Raise([](auto& l) { l.OnInterstitialAdReady(); });
        Raise([](auto& l) { l.OnRewardedVideoAdReady(); });
        // A negative timeout has run out, so the spacing between forced ads can't hold back the
        // interstitial a test shows next.
        AdServices::forced_ads_timeout = -1;
    }

    // Member initialisers run before the constructor's body, so the body can already hand this
    // object over.
    std::shared_ptr<platform::RecordingIronSourceSdk> sdk = std::make_shared<platform::RecordingIronSourceSdk>();
};

TEST_F(IronSourceWrapperTest, WithoutAKeyOrAnSdkTheAdapterStaysOffAndCallsNothing) {
    ConfigureIronSource("");
    ASSERT_EQ(AdServices::ad_services.size(), 1u) << "still listed";
    EXPECT_EQ(Wrapper().state, IronSourceWrapper::STATE_DISABLED);
    Seconds(1);
    EXPECT_TRUE(sdk->calls().empty()) << ::testing::PrintToString(sdk->calls());

    // The reset drops the first adapter and the cleared log limits the count below to the second
    // half. One message in 30 seconds shows that the missing SDK is not reported again on each
    // frame.
    AdServices::ResetForTests();
    platform::IronSourceSdk::SetCurrent(nullptr);  // the absent SDK of this platform
    log.Clear();
    ConfigureIronSource();
    Seconds(30);
    EXPECT_EQ(Wrapper().state, IronSourceWrapper::STATE_DISABLED);
    EXPECT_EQ(log.Count("IronSource Mediation: no SDK on this platform; the network stays off"), 1) << log.Dump();
    EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_PURCHASE_LIVE));
}

TEST_F(IronSourceWrapperTest, ChildFlagsFollowTheAgeLimit) {
    struct Case {
        bool over;
        bool consent;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> child{"SetConsent(false)", "SetMetaData(do_not_sell, true)",
                                         "SetMetaData(is_child_directed, true)", "SetMetaData(is_deviceid_optout, true)",
                                         "SetMetaData(AdColony_COPPA, true)", "SetMetaData(AppLovin_AgeRestrictedUser, true)",
                                         "SetMetaData(AdMob_TFCD, true)", "SetMetaData(AdMob_TFUA, true)",
                                         "SetMetaData(Vungle_coppa, true)", "SetMetaData(InMobi_AgeRestricted, true)",
                                         "SetMetaData(Chartboost_Coppa, true)", "SetMetaData(META_Mixed_Audience, true)",
                                         "SetMetaData(Pangle_COPPA, 1)", "SetMetaData(UnityAds_coppa, true)"};
    // Below the age limit consent is refused even though the player gave it. Above it, SetConsent
    // follows the player's answer and the device-id opt-out is its opposite, while do_not_sell
    // stays true in all three cases.
    const Case cases[] = {{false, true, child},
                          {true, true, {"SetConsent(true)", "SetMetaData(do_not_sell, true)",
                                        "SetMetaData(is_child_directed, false)", "SetMetaData(is_deviceid_optout, false)"}},
                          {true, false, {"SetConsent(false)", "SetMetaData(do_not_sell, true)",
                                         "SetMetaData(is_child_directed, false)", "SetMetaData(is_deviceid_optout, true)"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("over ") + (c.over ? "yes" : "no") + ", consent " + (c.consent ? "yes" : "no"));
        AdServices::ResetForTests();
        sdk->ClearCalls();
        AdServices::age_over_kids_protection_limit = c.over;
        AdServices::consent_to_collect_data = c.consent;
        ConfigureIronSource();
        auto calls = sdk->calls();
        ASSERT_GE(calls.size(), c.calls.size());
        // The comparison starts at the first recorded call, so the flags have to come before Init.
        // The size assertion above keeps the end iterator within the list.
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + static_cast<long>(c.calls.size())), c.calls);
        EXPECT_EQ(calls.back(), "ValidateIntegration");
        EXPECT_NE(std::find(calls.begin(), calls.end(), "Init(app-key)"), calls.end());
    }
}

TEST_F(IronSourceWrapperTest, RewardArrivingAfterTheCloseStillPays) {
    ConfigureIronSource();
    LoadBoth();
    bool paid = false;
    int calls = 0;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [&](bool success) {
        paid = success;
        ++calls;
    }));
    EXPECT_EQ(sdk->calls().back(), "ShowRewardedVideo(purchase_live)");
    Raise([](auto& l) { l.OnRewardedVideoAdClosed(); });
    // Raise has already stepped one frame, so the reward comes two frames after the close, within
    // the four that the adapter waits. The callback must still run just once, with true.
    Frame();
    Raise([](auto& l) { l.OnRewardedVideoAdRewarded(); });
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(paid);
}

TEST_F(IronSourceWrapperTest, CloseWithoutRewardEndsUnpaidAfterFourWaitingFrames) {
    ConfigureIronSource();
    LoadBoth();
    int calls = 0;
    bool paid = true;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [&](bool success) {
        paid = success;
        ++calls;
    }));
    // Called directly because Raise would step a frame of its own and use up one of the four being
    // counted. paid starts as true so that only a callback with false can satisfy the last check.
    Wrapper().OnRewardedVideoAdClosed();
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        EXPECT_EQ(Wrapper().state, IronSourceWrapper::STATE_SHOWING_AD) << frame;
    }
    Frame();
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(paid);
}

TEST_F(IronSourceWrapperTest, InterstitialCloseEmptiesAVideoSlotTheSdkNoLongerHolds) {
    ConfigureIronSource();
    LoadBoth();
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_BETWEEN_SCENES, nullptr));
    sdk->rewardedVideoAvailable = false;
    // Clearing the log here means that a LoadRewardedVideo found below was made after the
    // interstitial's close. That close makes the adapter compare its video slot with the SDK,
    // which now has none.
    sdk->ClearCalls();
    Raise([](auto& l) { l.OnInterstitialAdClosed(); });
    EXPECT_EQ(Wrapper().GetAdState(nullptr, "video"), AdData::STATE_EMPTY);
    Frame();
    Frame();
    auto calls = sdk->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "LoadRewardedVideo"), calls.end()) << "reloaded at once";
}

TEST_F(IronSourceWrapperTest, ImpressionDataWithinASecondGivesExactlyOneShowWithRevenue) {
    Plumora::FirebaseWrapper::InitializeFirebase();
    ConfigureIronSource();
    LoadBoth();
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_BETWEEN_SCENES, nullptr));
    Raise([](auto& l) { l.OnInterstitialAdOpened(); });
    Seconds(0.5);
    platform::IronSourceImpressionRecord record;
    record.adNetwork = "unity";
    record.adUnit = "interstitial";
    record.revenue = 0.02;
    // The data arrives about half a second after "opened", so the show is reported with its
    // revenue. The next two seconds run past the one-second limit, where a second, plain report
    // would appear.
    Raise([record](auto& l) { l.OnImpressionDataReady(record); });
    Seconds(2);
    EXPECT_EQ(AdServices::interstitials_shown, 1);
    int revenue = 0;
    for (const auto& event : analytics->events()) revenue += event.name == "ad_impression";
    EXPECT_EQ(revenue, 1);

    // Without impression data the plain "show" goes out once, a second after "opened".
    Raise([](auto& l) { l.OnInterstitialAdClosed(); });
    Frame();
    // Showing emptied the interstitial slot, so it has to be loaded again; this also clears the
    // forced-ad timeout.
    LoadBoth();
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_BETWEEN_SCENES, nullptr));
    Raise([](auto& l) { l.OnInterstitialAdOpened(); });
    // 0.9 seconds stay inside the one-second wait for impression data, so the count is still 1.
    // Another 0.3 bring the total to about 1.2, and the plain report goes out.
    Seconds(0.9);
    EXPECT_EQ(AdServices::interstitials_shown, 1);
    Seconds(0.3);
    EXPECT_EQ(AdServices::interstitials_shown, 2);
}

TEST_F(IronSourceWrapperTest, BannerShowAnswersTrueWhileTheAdapterStaysEnabled) {
    ConfigureIronSource();
    // Set before the frame that starts the load, so that the SDK call carries the size and
    // position.
    AdServices::SetAdLoadPreferences({Plumora::AdPreferences::BannerSize::LARGE, Plumora::AdPreferences::BannerPosition::TOP});
    Frame();
    auto calls = sdk->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "LoadBanner(Large, 1)"), calls.end());
    Raise([](auto& l) { l.OnBannerAdLoaded(); });
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_SCENE_BANNER, nullptr));
    // Unlike a video, a banner doesn't move the adapter to its showing state, so the successful
    // show can't be read from there.
    EXPECT_EQ(Wrapper().state, IronSourceWrapper::STATE_ENABLED);
    Frame();
    EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED) << "the facade ends a banner show on its next frame";
}

}  // namespace
