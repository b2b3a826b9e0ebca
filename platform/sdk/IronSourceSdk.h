#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// The mediation SDK's record of one impression.
struct IronSourceImpressionRecord {
    std::string auctionId;
    std::string adUnit;
    std::string country;
    std::string placement;
    std::string adNetwork;
    std::string instanceName;
    std::string instanceId;
    /// Absent when the SDK has no revenue for it.
    std::optional<double> revenue;

    /// "auctionId: …, adUnit: …, …" for logs.
    std::string ToString() const;
};

enum class IronSourceBannerSize { Banner, Large, Smart };

/// The mediation SDK's events, on the main thread.
class IIronSourceListener {
public:
    virtual ~IIronSourceListener() = default;
    virtual void OnInterstitialAdReady() {}
    virtual void OnInterstitialAdLoadFailed(const std::string& /*description*/) {}
    virtual void OnInterstitialAdShowSucceeded() {}
    virtual void OnInterstitialAdShowFailed(const std::string& /*description*/) {}
    virtual void OnInterstitialAdClicked() {}
    virtual void OnInterstitialAdOpened() {}
    virtual void OnInterstitialAdClosed() {}
    virtual void OnRewardedVideoAdOpened() {}
    virtual void OnRewardedVideoAdClosed() {}
    virtual void OnRewardedVideoAdStarted() {}
    virtual void OnRewardedVideoAdEnded() {}
    virtual void OnRewardedVideoAdRewarded() {}
    virtual void OnRewardedVideoAdShowFailed(const std::string& /*description*/) {}
    virtual void OnRewardedVideoAdClicked() {}
    virtual void OnRewardedVideoAdReady() {}
    virtual void OnRewardedVideoAvailabilityChanged(bool /*available*/) {}
    virtual void OnRewardedVideoAdLoadFailed(const std::string& /*description*/) {}
    virtual void OnBannerAdLoaded() {}
    virtual void OnBannerAdLoadFailed(const std::string& /*description*/) {}
    virtual void OnBannerAdClicked() {}
    virtual void OnBannerAdScreenPresented() {}
    virtual void OnBannerAdScreenDismissed() {}
    virtual void OnBannerAdLeftApplication() {}
    virtual void OnImpressionDataReady(const IronSourceImpressionRecord& /*record*/) {}
    virtual void OnSegmentReceived(const std::string& /*segment*/) {}
};

/// The narrow face of the ironSource mediation SDK that its adapter calls.
class IIronSourceSdk {
public:
    virtual ~IIronSourceSdk() = default;
    /// False when no SDK exists on this platform.
    virtual bool IsAvailable() const = 0;
    /// Where the events go; the SDK keeps only a weak reference.
    virtual void SetListener(std::weak_ptr<IIronSourceListener> listener) = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    /// The user segment: creation date (Unix seconds) and custom values in order.
    virtual void SetSegment(std::int64_t creationDate, const std::vector<std::pair<std::string, std::string>>& custom) = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
    /// Position 1 is the top of the screen, 2 the bottom.
    virtual void LoadBanner(IronSourceBannerSize size, int position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
};

/// The SDK in use: the absent one unless a test or tool sets another.
class IronSourceSdk {
public:
    static std::shared_ptr<IIronSourceSdk> Current();
    /// nullptr goes back to the absent SDK.
    static void SetCurrent(std::shared_ptr<IIronSourceSdk> sdk);
};

/// No mediation SDK on this platform: unavailable, answers "nothing ready", never calls back.
class AbsentIronSourceSdk : public IIronSourceSdk {
public:
    bool IsAvailable() const override { return false; }
    void SetListener(std::weak_ptr<IIronSourceListener>) override {}
    void SetConsent(bool) override {}
    void SetMetaData(const std::string&, const std::string&) override {}
    void SetSegment(std::int64_t, const std::vector<std::pair<std::string, std::string>>&) override {}
    void Init(const std::string&) override {}
    void ValidateIntegration() override {}
    void OnApplicationPause(bool) override {}
    void LoadInterstitial() override {}
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial(const std::string&) override {}
    void LoadRewardedVideo() override {}
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo(const std::string&) override {}
    void LoadBanner(IronSourceBannerSize, int) override {}
    void DisplayBanner() override {}
    void HideBanner() override {}
};

}  // namespace platform
