/*
 * Switches on a simulated ad network beside an unresponsive one and plays the user by clicking the
 * buttons on its panel. A show request goes from AdServices to the test service, appears on the
 * TestAdsController panel during a later update, and ends when a button passes true or false to
 * the caller's callback. Tests therefore advance frames between asking for an ad, looking at the
 * panel and reading the result. After ConfigureWithTestAds the configured network is service 0 and
 * the test network is service 1, and the tests rely on those positions.
 */
#include <gtest/gtest.h>

#include "ads/testads/TestAdsController.h"
#include "ads/testads/TestAdsPanel.h"
#include "ads/testads/TestAdsWrapper.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "tests/ads/AdsTestSupport.h"

using namespace adstest;
using Plumora::AdData;
using Plumora::AdLocation;
using Plumora::AdServices;
using Plumora::TestAdsController;
using Plumora::TestAdsPanel;
using Plumora::TestAdsWrapper;

namespace {

class TestAdsTest : public AdsTest {
protected:
    /// The test network on, beside a configured network 7 whose SDK never answers.
    void ConfigureWithTestAds() {
        UseKitSettings({{"test_ads", true}});
        // Network 7 never answers, so a location that can be shown after this must be served by
        // the test network.
        Configure(BaseSettings(), nlohmann::json::array({Network(7, "IronSource")}),
                  {{{"keyword", "between_scenes"}, {"ad", {Placement(7, "inter", "interstitial")}}},
                   {{"keyword", "purchase_live"}, {"ad", {Placement(7, "rewarded", "video"), Placement(7, "b", "banner")}}},
                   {{"keyword", "start_panel"}, {"ad", {Placement(7, "panel", "panel")}}}});
        // Tests query CanShowAd straight after this helper, so loading has to be finished by the
        // end of this frame.
        Frame();
    }

    // Gives null until the controller and its panel exist, or when no child sits at "Card/" plus
    // the name. Callers assert the result before clicking it.
    engine::Button* PanelButton(const char* name) {
        TestAdsController* controller = TestAdsController::instance.get();
        if (!controller || !controller->testAdsReferences) return nullptr;
        engine::Transform* found = controller->testAdsReferences->transform()->Find(std::string("Card/") + name);
        return found ? found->gameObject()->GetComponent<engine::Button>() : nullptr;
    }
};

TEST_F(TestAdsTest, WithTheSettingOffNothingChanges) {
    Configure(BaseSettings(), nlohmann::json::array({Network(7, "IronSource")}),
              {{{"keyword", "between_scenes"}, {"ad", {Placement(7, "inter", "interstitial")}}}});
    // A whole second gives a test network time to appear, so its absence below means something.
    Seconds(1);
    EXPECT_EQ(AdServices::ad_services.size(), 1u);
    EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_BETWEEN_SCENES));
    EXPECT_EQ(TestAdsController::instance.get(), nullptr);
}

TEST_F(TestAdsTest, RewardedShowNamesItsLocationAndCompletedPays) {
    ConfigureWithTestAds();
    ASSERT_EQ(AdServices::ad_services.size(), 2u);
    EXPECT_EQ(AdServices::ad_services[1]->title, "Test Ads");
    ASSERT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_PURCHASE_LIVE));
    EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_START_PANEL)) << "the test network serves no panels";

    // The count is kept apart from the result because two callbacks carrying the same value would
    // leave paid unchanged.
    int calls = 0;
    bool paid = false;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [&](bool success) {
        ++calls;
        paid = success;
    }));
    // One frame is enough here because the request went through AdServices with a location; the
    // last test covers the longer wait when there is none.
    Frame();
    TestAdsController* controller = TestAdsController::instance.get();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->IsShowing());
    EXPECT_EQ(controller->testAdsReferences->textAdLocationName->text(), "purchase_live");
    EXPECT_EQ(controller->testAdsReferences->textAdTypeName->text(), "video");
    EXPECT_EQ(AdServices::rewarded_videos_shown, 1);

    engine::Button* completed = PanelButton(TestAdsPanel::COMPLETED_BUTTON_NAME);
    ASSERT_NE(completed, nullptr);
    completed->onClick.Invoke();
    // The panel has had no frame in which to close, so the click itself has to be ignored once an
    // answer is given.
    completed->onClick.Invoke();  // a second tap in the same frame
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(paid);
    EXPECT_FALSE(controller->IsShowing());
    // The slot loads again at once for the next offer.
    Frame();
    EXPECT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_PURCHASE_LIVE));
}

TEST_F(TestAdsTest, NotCompletedDoesNotPayAndBannersNeverLoad) {
    ConfigureWithTestAds();
    // Starts as true, so the false expected below can only come from the callback.
    bool paid = true;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [&](bool success) { paid = success; }));
    Frame();
    engine::Button* skip = PanelButton(TestAdsPanel::NOT_COMPLETED_BUTTON_NAME);
    ASSERT_NE(skip, nullptr);
    skip->onClick.Invoke();
    Frame();
    EXPECT_FALSE(paid);
    for (const auto& slot : AdServices::ad_services[1]->ads) EXPECT_NE(slot->type, "banner");
    auto& testService = *AdServices::ad_services[1];
    // Built by hand because the loop above shows that no banner slot reaches this service. LoadAd
    // must refuse it and leave its state empty, not stuck in loading.
    AdData banner(100, "b", "b", "banner", nullptr);
    EXPECT_FALSE(testService.LoadAd(banner, nullptr));
    EXPECT_EQ(banner.state, AdData::STATE_EMPTY);
}

TEST_F(TestAdsTest, ShowWithoutALocationShowsUndefinedOnTheSixthFrame) {
    ConfigureWithTestAds();
    // The cast relies on the test network being service 1.
    auto& service = static_cast<TestAdsWrapper&>(*AdServices::ad_services[1]);
    AdData slot(100, "k", "k", "interstitial", nullptr);
    // Calling the service directly skips AdServices, so no location name comes with the request.
    // The panel holds back for five updates and opens on the sixth.
    ASSERT_TRUE(service.ShowAd(slot));
    for (int frame = 1; frame <= 5; ++frame) {
        service.Update();
        EXPECT_FALSE(TestAdsController::instance->IsShowing()) << frame;
    }
    service.Update();
    ASSERT_TRUE(TestAdsController::instance->IsShowing());
    EXPECT_EQ(TestAdsController::instance->testAdsReferences->textAdLocationName->text(), "undefined");
    // The type reads "undefined" although the slot is an interstitial, so this label does not fall
    // back on the slot's own type.
    EXPECT_EQ(TestAdsController::instance->testAdsReferences->textAdTypeName->text(), "undefined");
}

}  // namespace
