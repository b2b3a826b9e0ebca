/*
 * Checks the text that the console's ad and statistics pages derive from the ad facade. The first
 * three tests call the static formatting functions directly with tables of states and numbers. The
 * last one builds both pages, writes the facade's static fields by hand in place of a real
 * start-up, and steps frames so that the pages pick the values up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdData.h"
#include "ads/AdService.h"
#include "ads/AdServices.h"
#include "ads/console/ContentAds.h"
#include "debug/DebugConsole.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "kit/config/AppConfig.h"
#include "tests/support/KitTest.h"

namespace {

using Plumora::AdData;
using Plumora::AdServices;
using Plumora::AppConfig;
using namespace Plumora::Utils::Debug::Console;

class ConsoleAdPagesTest : public testsupport::KitTest {};

TEST_F(ConsoleAdPagesTest, SlotTitlesShowTheRetryBudget) {
    Plumora::AdService service;
    service.title = "Kidoz";
    struct Case {
        int state, max, attempt;
        double preload;
        const char* expected;
    };
    // Loads left is the maximum minus the attempts made: 4 - 1 gives 3, while an attempt of -1
    // still gives 4, not 5. A maximum of -1 means unlimited, and a used-up budget (3 of 3)
    // replaces the wait with "next session". A negative wait shows as 0s, and a slot that is
    // already loading shows 0.00s whatever its preload timeout of 6 says.
    for (const Case& c : {
             Case{AdData::STATE_EMPTY, 3, 3, 2, "max load attempts: 3, loads left: 0, next load: next session."},
             Case{AdData::STATE_EMPTY, -1, 5, 3, "max load attempts: unlimited, loads left: unlimited, next load: 3s."},
             Case{AdData::STATE_EMPTY, 4, 1, 2.5, "max load attempts: 4, loads left: 3, next load: 2.5s."},
             Case{AdData::STATE_EMPTY, 4, -1, 0, "max load attempts: 4, loads left: 4, next load: 0s."},
             Case{AdData::STATE_EMPTY, 4, 1, -1.75, "max load attempts: 4, loads left: 3, next load: 0s."},
             Case{AdData::STATE_LOADING, 4, 1, 6, "max load attempts: 4, loads left: 3, next load: 0.00s."},
         }) {
        SCOPED_TRACE(c.expected);
        AdData ad(4, "key", "", "interstitial", nullptr);
        ad.ad_service = &service;
        ad.state = c.state;
        ad.max_attempts = c.max;
        ad.attempt = c.attempt;
        ad.preload_timeout = c.preload;
        EXPECT_EQ(AdServiceData::Title(ad), std::string("Kidoz, type: interstitial, ") + c.expected);
    }
}

TEST_F(ConsoleAdPagesTest, TheStatusFollowsConfigurationAndFacade) {
    struct Case {
        int config, facade;
        const char* status;
    };
    // The configuration is judged first: until it is loaded, its own text wins over the facade's
    // state. Once it is loaded, an empty string means there is nothing to wait for, and a state
    // that is neither disabled nor enabled reads as loading, even while an ad is showing.
    for (const Case& c : {Case{AppConfig::STATE_LOADING, 0, "Loading AppConfig..."},
                          Case{AppConfig::STATE_FAILED, 3, "Failed to load AppConfig."},
                          Case{AppConfig::STATE_DISABLED, 3, "AppConfig is disabled."},
                          Case{AppConfig::STATE_LOADED, AdServices::STATE_DISABLED, "Ad services are disabled."},
                          Case{AppConfig::STATE_LOADED, AdServices::STATE_SHOWING_AD, "Loading ad services"},
                          Case{AppConfig::STATE_LOADED, AdServices::STATE_ENABLED, ""}}) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(ContentAds::Status(c.config, c.facade), c.status);
    }
}

TEST_F(ConsoleAdPagesTest, TimersShowTwoDecimalsWithoutALeadingZero) {
    // Trailing zeros go as well as the leading one, so 0.50 becomes .5, and 3.456 is rounded up
    // rather than cut. Zero has its own text instead of a number.
    EXPECT_EQ(ContentStats::Timeout(0.5), ".5");
    EXPECT_EQ(ContentStats::Timeout(3.456), "3.46");
    EXPECT_EQ(ContentStats::Timeout(0), "Ready To Show");
}

TEST_F(ConsoleAdPagesTest, PagesWaitForTheFacadeThenShowRowsAndCounters) {
    AppConfig::state = AppConfig::STATE_LOADED;
    AdServices::state = AdServices::STATE_DISABLED;
    auto* adsPage = BuildAdsPage(engine::GameObject::Create("Tab-Ads"));
    auto* statsPage = BuildStatsPage(engine::GameObject::Create("Tab-Stats"));
    StepFrames(2);
    EXPECT_EQ(adsPage->loading_app_config->text(), "Ad services are disabled.");
    EXPECT_EQ(statsPage->text_total_ads_shown_counter->text(), "Total Ads Shown: AdServices Not Initialized");

    // EnableAds moves the facade from disabled to loading. The test then sets the enabled state
    // itself, so one slot made by hand stands for the loaded networks. The fields are filled
    // before the next frames because the page builds its rows from unique_ads once it stops
    // waiting.
    adsPage->EnableAds();
    EXPECT_EQ(AdServices::state, AdServices::STATE_LOADING_CONFIG);
    auto slot = std::make_shared<AdData>(4, "key", "", "video", nullptr);
    AdServices::unique_ads = {slot};
    AdServices::state = AdServices::STATE_ENABLED;
    AdServices::consent_to_collect_data = true;
    AdServices::total_shown = 2;
    StepFrames(2);
    EXPECT_FALSE(adsPage->waiting_for_app_config);
    ASSERT_EQ(adsPage->ad_service_data.size(), 1u);
    EXPECT_EQ(adsPage->ad_service_data[0]->button_text->text(), "Empty");
    // The row shares this slot with the test, so a changed state must reach its button on the next
    // frame without the row being rebuilt.
    slot->state = AdData::STATE_LOADED;
    StepFrames(1);
    EXPECT_EQ(adsPage->ad_service_data[0]->button_text->text(), "Loaded");
    EXPECT_EQ(adsPage->consent_age_info->text(), "Age over kids protection limit: False\nConsent to collect data: True");
    EXPECT_EQ(statsPage->text_total_ads_shown_counter->text(), "Total Ads Shown: 2");
    EXPECT_EQ(statsPage->text_forced_ads_timeout->text(), "Forced Ads Timeout: Ready To Show");

    // No frame is stepped here: the call itself has to write the label.
    DebugConsole::UpdateLastAdInfo("Kidoz", "video", true);
    EXPECT_EQ(adsPage->last_ad_info->text(),
              "Last completed ad info:\nAd network: Kidoz\nAd type: video\nReward given: True\n");
}

}  // namespace
