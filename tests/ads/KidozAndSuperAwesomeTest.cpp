/*
 * Runs the Kidoz and SuperAwesome wrappers inside the ad mediation against recording SDK doubles,
 * and checks which SDK calls they make and when a rewarded video counts as paid. Each fixture
 * registers its wrapper and installs the recorder as the current SDK; a configure helper then
 * hands the mediation one network with its placements. The tests play the SDK's part by calling
 * the wrapper's event methods, step a frame, and read the recorded call strings or the reward
 * callback. Wrapper() takes the first configured service, so configuration has to come first.
 */
#include <gtest/gtest.h>

#include "ads/networks/KidozWrapper.h"
#include "ads/networks/SuperAwesomeWrapper.h"
#include "platform/sdk/recording/RecordingKidozSdk.h"
#include "platform/sdk/recording/RecordingSuperAwesomeSdk.h"
#include "tests/ads/AdsTestSupport.h"

using namespace adstest;
using Plumora::AdData;
using Plumora::AdLocation;
using Plumora::AdServices;
using Plumora::KidozWrapper;
using Plumora::SuperAwesomeWrapper;

namespace {

class KidozWrapperTest : public AdsTest {
protected:
    KidozWrapperTest() {
        Plumora::AdServiceRegistry::Register("Plumora.KidozWrapper", [] { return std::make_shared<KidozWrapper>(); });
        // The recorder already exists here although it is declared further down, because member
        // initialisers run before the constructor body.
        platform::KidozSdk::SetCurrent(sdk);
    }
    // The current SDK is static state, so without this the recorder would stay installed after the
    // test.
    ~KidozWrapperTest() override { platform::KidozSdk::SetCurrent(nullptr); }

    void ConfigureKidoz(nlohmann::json keys) {
        Configure(BaseSettings(), nlohmann::json::array({Network(4, "Kidoz", keys)}),
                  {{{"keyword", "purchase_live"}, {"ad", {Placement(4, "video", "video")}}}});
    }
    // at(0) throws when nothing is configured. The cast is unchecked and relies on Kidoz being the
    // one network in the configuration.
    KidozWrapper& Wrapper() { return static_cast<KidozWrapper&>(*AdServices::ad_services.at(0)); }

    std::shared_ptr<platform::RecordingKidozSdk> sdk = std::make_shared<platform::RecordingKidozSdk>();
};

TEST_F(KidozWrapperTest, KeysFollowTheAgeLimitAndAMissingOneKeepsTheSdkOff) {
    // A key that is present but empty counts as missing: the network is disabled and the SDK sees
    // no call.
    ConfigureKidoz({{"key1", "dev"}, {"key2", ""}});
    EXPECT_EQ(Wrapper().state, KidozWrapper::STATE_DISABLED);
    EXPECT_TRUE(sdk->calls().empty());

    AdServices::ResetForTests();
    // Set after the reset and before configuring, because the key pair is already chosen when
    // ConfigureKidoz returns: dev_id reads "dev-nc" without a frame in between.
    AdServices::age_over_kids_protection_limit = true;
    ConfigureKidoz({{"key1", "dev"}, {"key2", "tok"}, {"key1_no_comp", "dev-nc"}, {"key2_no_comp", "tok-nc"}});
    EXPECT_EQ(Wrapper().dev_id, "dev-nc");
    EXPECT_EQ(sdk->calls().at(0), "Init(dev-nc, tok-nc)");
    Frame();
    EXPECT_EQ(sdk->calls().back(), "LoadRewarded(false)");
}

TEST_F(KidozWrapperTest, RewardedVideoPaysOnlyAfterItsDoneEvent) {
    ConfigureKidoz({{"key1", "dev"}, {"key2", "tok"}});
    Frame();
    // Not loaded at the SDK: no show, the slot stays as it was.
    Wrapper().OnRewardedReady();
    EXPECT_FALSE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, nullptr));
    EXPECT_EQ(AdServices::unique_ads[0]->state, AdData::STATE_LOADED);

    sdk->rewardedLoaded = true;
    for (bool done : {false, true}) {
        SCOPED_TRACE(done);
        Wrapper().OnRewardedReady();
        // Starts as the opposite of the expected result, so the check also fails if the callback
        // never runs. With done false it starts true and has to become false.
        bool paid = !done;
        ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [&](bool success) { paid = success; }));
        Wrapper().OnRewardedVideoStarted();
        if (done) Wrapper().OnRewardedDone();
        Wrapper().OnRewardedClose();
        Frame();
        EXPECT_EQ(paid, done);
    }
}

class SuperAwesomeWrapperTest : public AdsTest {
protected:
    SuperAwesomeWrapperTest() {
        Plumora::AdServiceRegistry::Register("Plumora.SuperAwesomeWrapper",
                                             [] { return std::make_shared<SuperAwesomeWrapper>(); });
        platform::SuperAwesomeSdk::SetCurrent(sdk);
    }
    ~SuperAwesomeWrapperTest() override { platform::SuperAwesomeSdk::SetCurrent(nullptr); }

    void ConfigureSuperAwesome(const std::string& key, nlohmann::json settings = BaseSettings()) {
        // Both slots get the same key, so one string drives an interstitial and a video.
        Configure(settings, nlohmann::json::array({Network(3, "SuperAwesome")}),
                  {{{"keyword", "between_scenes"}, {"ad", {Placement(3, key, "interstitial")}}},
                   {{"keyword", "purchase_live"}, {"ad", {Placement(3, key, "video")}}}});
        AdServices::forced_ads_timeout = -1;
    }
    SuperAwesomeWrapper& Wrapper() { return static_cast<SuperAwesomeWrapper&>(*AdServices::ad_services.at(0)); }

    std::shared_ptr<platform::RecordingSuperAwesomeSdk> sdk = std::make_shared<platform::RecordingSuperAwesomeSdk>();
};

TEST_F(SuperAwesomeWrapperTest, PlacementsFromTheKeyLoadAtRandomAndShowTheFirstReady) {
    ConfigureSuperAwesome("123;abc;456");
    const AdData& slot = *AdServices::unique_ads[0];
    // The key is split at semicolons. "abc" is not a number and becomes 0 in its place, so the
    // list keeps three entries.
    EXPECT_EQ(Wrapper().PlacementIds(slot), (std::vector<int>{123, 0, 456}));
    EXPECT_EQ(SuperAwesomeWrapper::ParseStringArrToIntArr({""}), std::vector<int>{0});
    // The scripted draws are indexes into {123, 0, 456}: 2 picks 456 for the interstitial, then 0
    // picks 123 for the video.
    random->PushInt(2);
    random->PushInt(0);
    Frame();
    auto calls = sdk->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "LoadInterstitial(456)"), calls.end()) << ::testing::PrintToString(calls);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "LoadVideo(123)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ConfigureVideos(production, test false, landscape, no close button)"),
              calls.end());

    // 456 reported the load, but both are ready, and the show takes the first ready id in key
    // order, which is 123.
    sdk->readyInterstitials = {456, 123};
    Wrapper().InterstitialEvent(456, platform::SAEvent::adLoaded);
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_BETWEEN_SCENES, nullptr));
    EXPECT_EQ(sdk->calls().back(), "PlayInterstitial(123)");
}

TEST_F(SuperAwesomeWrapperTest, VideoPaysAfterEndedAndALateCloseIsIgnored) {
    ConfigureSuperAwesome("77");
    Frame();
    sdk->readyVideos = {77};
    Wrapper().RewardedVideoEvent(77, platform::SAEvent::adLoaded);
    int calls = 0;
    bool paid = false;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [&](bool success) {
        ++calls;
        paid = success;
    }));
    Wrapper().RewardedVideoEvent(77, platform::SAEvent::adShown);
    Wrapper().RewardedVideoEvent(77, platform::SAEvent::adEnded);
    Wrapper().RewardedVideoEvent(77, platform::SAEvent::adClosed);
    Frame();
    EXPECT_TRUE(paid);
    Wrapper().RewardedVideoEvent(77, platform::SAEvent::adClosed);  // a second callback
    Frame();
    // The late close must neither run the callback again nor move the wrapper out of its enabled
    // state.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Wrapper().state, SuperAwesomeWrapper::STATE_ENABLED);
}

}  // namespace
