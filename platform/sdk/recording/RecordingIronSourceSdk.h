#pragma once
#include "platform/sdk/IronSourceSdk.h"
#include "platform/sdk/recording/RecordingSdkBase.h"

namespace platform {

/// A stand-in mediation SDK for tests: records every call, answers readiness as scripted and
/// raises events on the main thread when told (Raise).
class RecordingIronSourceSdk : public IIronSourceSdk, public RecordingSdkBase<IIronSourceListener> {
public:
    bool IsAvailable() const override { return true; }
    void SetListener(std::weak_ptr<IIronSourceListener> listener) override;
    void SetConsent(bool consent) override;
    void SetMetaData(const std::string& key, const std::string& value) override;
    void SetSegment(std::int64_t creationDate, const std::vector<std::pair<std::string, std::string>>& custom) override;
    void Init(const std::string& appKey) override;
    void ValidateIntegration() override;
    void OnApplicationPause(bool paused) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial(const std::string& placement) override;
    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(const std::string& placement) override;
    void LoadBanner(IronSourceBannerSize size, int position) override;
    void DisplayBanner() override;
    void HideBanner() override;

    /// Scripted answers of the readiness questions.
    bool interstitialReady = false;
    bool rewardedVideoAvailable = false;
};

}  // namespace platform
