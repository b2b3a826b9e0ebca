#pragma once
#include <memory>
#include <string>

namespace platform {

/// The Kidoz SDK's events, on the main thread.
class IKidozListener {
public:
    virtual ~IKidozListener() = default;
    virtual void OnInterstitialOpen() {}
    virtual void OnInterstitialClose() {}
    virtual void OnInterstitialReady() {}
    virtual void OnInterstitialLoadFailed() {}
    virtual void OnInterstitialNoOffers() {}
    virtual void OnRewardedDone() {}
    virtual void OnRewardedVideoStarted() {}
    virtual void OnRewardedOpen() {}
    virtual void OnRewardedClose() {}
    virtual void OnRewardedReady() {}
    virtual void OnRewardedLoadFailed() {}
    virtual void OnRewardedNoOffers() {}
};

/// The narrow face of the Kidoz SDK that its adapter calls.
class IKidozSdk {
public:
    virtual ~IKidozSdk() = default;
    /// False when no SDK exists on this platform.
    virtual bool IsAvailable() const = 0;
    /// Where the events go; the SDK keeps only a weak reference.
    virtual void SetListener(std::weak_ptr<IKidozListener> listener) = 0;
    virtual void Init(const std::string& developerId, const std::string& securityToken) = 0;
    virtual void LoadInterstitial(bool autoShow) = 0;
    virtual bool IsInterstitialLoaded() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadRewarded(bool autoShow) = 0;
    virtual bool IsRewardedLoaded() = 0;
    virtual void ShowRewarded() = 0;
};

/// The SDK in use: the absent one unless a test or tool sets another.
class KidozSdk {
public:
    static std::shared_ptr<IKidozSdk> Current();
    /// nullptr goes back to the absent SDK.
    static void SetCurrent(std::shared_ptr<IKidozSdk> sdk);
};

/// No Kidoz SDK on this platform: unavailable, nothing loaded, never calls back.
class AbsentKidozSdk : public IKidozSdk {
public:
    bool IsAvailable() const override { return false; }
    void SetListener(std::weak_ptr<IKidozListener>) override {}
    void Init(const std::string&, const std::string&) override {}
    void LoadInterstitial(bool) override {}
    bool IsInterstitialLoaded() override { return false; }
    void ShowInterstitial() override {}
    void LoadRewarded(bool) override {}
    bool IsRewardedLoaded() override { return false; }
    void ShowRewarded() override {}
};

}  // namespace platform
