/*
 * Plays the part of an ad network: loads succeed at once, and a show runs over several calls.
 * ShowAd only marks the show as pending, Update retries TryShowAd until the location is known, and
 * the panel's close comes back through the controller's callback to EventAdClosed. Init must run
 * first, since it finds or makes the controller and sets that callback.
 */
#include "ads/testads/TestAdsWrapper.h"

#include <algorithm>
#include <memory>

#include "ads/AdLocation.h"
#include "ads/testads/TestAdsController.h"
#include "platform/Log.h"

namespace Plumora {

bool TestAdsWrapper::Serves(const std::string& type) {
    return type == AdData::TYPE_INTERSTITIAL || type == AdData::TYPE_INTERSTITIAL_VIDEO || type == AdData::TYPE_VIDEO;
}

AppConfigAdNetwork TestAdsWrapper::GetAdnetworkParameters() {
    AppConfigAdNetwork network;
    network.ad_network_id = SERVICE_TEST_ADS;
    network.keyword = "testads";
    network.title = "Test Ads";
    network.settings.enabled = true;
    network.settings.test_mode = 0;
    network.settings.allow_no_comp = true;
    return network;
}

void TestAdsWrapper::AddTestPlacements(std::vector<AppConfigLocation>& locations) {
    for (AppConfigLocation& location : locations) {
        // Types are gathered before anything is added, since push_back on location.ad could
        // invalidate a loop over it. A location with two enabled interstitials and one video gains
        // two placements.
        std::vector<std::string> types;
        for (const AppConfigAd& ad : location.ad)
            if (ad.enabled && Serves(ad.type) && std::find(types.begin(), types.end(), ad.type) == types.end())
                types.push_back(ad.type);
        for (const std::string& type : types) {
            AppConfigAd test;
            test.ad_network_id = SERVICE_TEST_ADS;
            test.enabled = true;
            test.fill_rate = 100;
            test.key = "test_" + location.keyword + "_" + type;
            test.key_no_comp = test.key;
            test.type = type;
            location.ad.push_back(test);
        }
    }
}

void TestAdsWrapper::Init() {
    TestAdsController* controller = TestAdsController::instance.get();
    if (!controller) controller = TestAdsController::Create();
    // The controller outlives scenes, so its callback holds the service weakly: it neither keeps
    // the wrapper alive nor reaches one already destroyed. The wrapper must be owned by a
    // shared_ptr before Init, or lock finds nothing.
    std::weak_ptr<AdService> self = weak_from_this();
    controller->SetCloseCallback([self](bool completed) {
        if (auto service = self.lock()) static_cast<TestAdsWrapper&>(*service).EventAdClosed(completed);
    });
    state = STATE_ENABLED;
}

bool TestAdsWrapper::LoadAd(AdData& _ad, const AdPreferences*) {
    if (_ad.state != AdData::STATE_EMPTY || !Serves(_ad.type)) return false;
    SetAdLoaded(nullptr, _ad.type);
    return true;
}

bool TestAdsWrapper::ShowAd(AdData& _ad) {
    AdService::ShowAd(_ad);
    if (!Serves(_ad.type)) return false;
    tries_counter = 0;
    state = STATE_SHOWING_AD;
    try_show_ad = true;
    UpdateSessionAdStats(EVENT_SHOW, _ad.type);
    // The slot is used up; the next load starts on the facade's next frame.
    _ad.SetEmpty();
    return true;
}

void TestAdsWrapper::Update() {
    if (try_show_ad) TryShowAd();
}

void TestAdsWrapper::TryShowAd() {
    TestAdsController* controller = TestAdsController::instance.get();
    if (!controller) {
        // Nothing can show the panel, so the show ends at once instead of waiting for a button.
        platform::Log::Error("TestAdsWrapper: no test ads controller to show the ad; the show ends as not completed");
        try_show_ad = false;
        AdCompleted(false);
        return;
    }
    if (location_showing) {
        // Cleared before the call, because the controller may report a close from inside ShowAd,
        // and a show started in response must keep its own flag.
        try_show_ad = false;
        controller->ShowAd(location_showing->ad ? location_showing->ad->type : std::string("undefined"),
                           location_showing->keyword.keyword());
        return;
    }
    tries_counter += 1;
    // Calls 1 to 5 without a location just wait; the sixth shows the panel with placeholders.
    if (tries_counter > TRIES_LIMIT) {
        try_show_ad = false;
        controller->ShowAd("undefined", "undefined");
    }
}

}  // namespace Plumora
