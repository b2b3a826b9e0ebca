#pragma once
#include <memory>
#include <string>

#include "ads/AdService.h"
#include "platform/sdk/KidozSdk.h"

namespace Plumora {

/// The adapter of network 4 over the Kidoz SDK: interstitials and rewarded videos. With no SDK on
/// the platform it logs one line and stays disabled.
class KidozWrapper : public AdService, public platform::IKidozListener {
public:
    /// The current ad counts as watched.
    bool completed = false;
    std::string dev_id;
    std::string token;

    KidozWrapper() { service_id = SERVICE_KIDOZ; }

    void SetData(const AppConfigAdNetwork& _data) override;
    void Init() override;
    bool LoadAd(AdData& _ad, const AdPreferences* _ad_load_preferences) override;
    bool ShowAd(AdData& _ad) override;

    void OnInterstitialOpen() override;
    void OnInterstitialClose() override;
    void OnInterstitialReady() override;
    void OnInterstitialLoadFailed() override;
    void OnInterstitialNoOffers() override;
    void OnRewardedDone() override;
    void OnRewardedVideoStarted() override;
    void OnRewardedOpen() override;
    void OnRewardedClose() override;
    void OnRewardedReady() override;
    void OnRewardedLoadFailed() override;
    void OnRewardedNoOffers() override;

private:
    void Log(const std::string& message) const;
    void Track(const std::string& event, const std::string& type) { TrackEvent(event, location_showing, type, nullptr); }

    std::shared_ptr<platform::IKidozSdk> sdk_;
};

}  // namespace Plumora
