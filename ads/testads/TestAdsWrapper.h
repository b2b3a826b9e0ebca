#pragma once
#include <cstdint>
#include <vector>

#include "ads/AdService.h"
#include "kit/config/AppConfigAdNetwork.h"
#include "kit/config/AppConfigLocation.h"

namespace Plumora {

/// A fake ad network for trying the mediation without any SDK: its ads are the on-screen panel of
/// TestAdsController, closed by a button that reports the ad as completed or not. Loads succeed
/// at once for interstitials and videos. It has no show lock: a panel waits for its button.
class TestAdsWrapper : public AdService {
public:
    /// Frames to wait for the location of a show before the panel shows "undefined".
    static constexpr std::int32_t TRIES_LIMIT = 5;

    std::int32_t tries_counter = 0;
    bool try_show_ad = false;

    TestAdsWrapper() { service_id = SERVICE_TEST_ADS; }

    /// The network entry of the test network, for SetData.
    static AppConfigAdNetwork GetAdnetworkParameters();
    /// Adds, at every configured location, one test placement per interstitial, interstitial video
    /// and video type it already has, so that the test network serves wherever the game asks.
    static void AddTestPlacements(std::vector<AppConfigLocation>& locations);

    /// Connects the panel's close to EventAdClosed (making the panel controller when none exists).
    void Init() override;
    bool LoadAd(AdData& _ad, const AdPreferences* _ad_load_preferences) override;
    bool ShowAd(AdData& _ad) override;
    void EventAdClosed(bool completed) { AdCompleted(completed); }
    /// Shows the panel once the show's location is known.
    void Update() override;
    void TryShowAd();

private:
    static bool Serves(const std::string& type);
};

}  // namespace Plumora
