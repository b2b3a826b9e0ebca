#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ads/AdService.h"
#include "platform/sdk/IronSourceSdk.h"

namespace Plumora {

/// The adapter of network 7 over the ironSource mediation SDK: interstitials, rewarded videos and
/// banners, with the child-protection flags set before the SDK starts. With no SDK on the
/// platform it logs one line and stays disabled.
class IronSourceWrapper : public AdService, public platform::IIronSourceListener {
public:
    /// Frames to wait for the reward event after a rewarded video closed.
    static constexpr std::int32_t WAIT_ITERATION_LIMIT = 3;
    /// Seconds after "opened" within which impression data replaces the plain "show" tracking.
    static constexpr double SHOW_TRACKING_DELAY = 1;

    std::string APP_KEY;
    /// The rewarded video has granted its reward.
    bool completed = false;
    /// A rewarded video has closed and its outcome is pending.
    bool wait_for_reward = false;
    std::int32_t iteration_count = 0;
    std::string last_shown_ad_type;
    bool impression_success_event_called = false;

    IronSourceWrapper();

    void SetData(const AppConfigAdNetwork& _data) override;
    void OnApplicationPause(bool isPaused) override;
    void Init() override;
    bool LoadAd(AdData& _ad, const AdPreferences* _ad_load_preferences) override;
    void HideBannerAd() override;
    bool ShowAd(AdData& _ad) override;
    void Update() override;
    void UpdateConversionValue() {}

    void OnInterstitialAdReady() override;
    void OnInterstitialAdLoadFailed(const std::string& description) override;
    void OnInterstitialAdShowSucceeded() override;
    void OnInterstitialAdShowFailed(const std::string& description) override;
    void OnInterstitialAdClicked() override;
    void OnInterstitialAdOpened() override;
    void OnInterstitialAdClosed() override;
    void OnRewardedVideoAdOpened() override;
    void OnRewardedVideoAdClosed() override;
    void OnRewardedVideoAdStarted() override;
    void OnRewardedVideoAdEnded() override;
    void OnRewardedVideoAdRewarded() override;
    void OnRewardedVideoAdShowFailed(const std::string& description) override;
    void OnRewardedVideoAdClicked() override;
    void OnRewardedVideoAdReady() override;
    void OnRewardedVideoAvailabilityChanged(bool available) override;
    void OnRewardedVideoAdLoadFailed(const std::string& description) override;
    void OnBannerAdLoaded() override;
    void OnBannerAdLoadFailed(const std::string& description) override;
    void OnBannerAdClicked() override;
    void OnBannerAdScreenPresented() override;
    void OnBannerAdScreenDismissed() override;
    void OnBannerAdLeftApplication() override;
    void OnImpressionDataReady(const platform::IronSourceImpressionRecord& record) override;
    void OnSegmentReceived(const std::string& segment) override;

private:
    void Log(const std::string& message) const;
    void Track(const std::string& event, const std::string& type);
    /// Starts the show tracking that waits for impression data.
    void StartDelayedShowTracking(const std::string& type);
    void UpdateDelayedShowTracking();

    std::shared_ptr<platform::IIronSourceSdk> sdk_;
    /// The delayed show tracking: the type, whether its first frame has passed, and when it started.
    std::string pendingShowType_;
    bool pendingShowFramePassed_ = false;
    double pendingShowStart_ = 0;
};

}  // namespace Plumora
