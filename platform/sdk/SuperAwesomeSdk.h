#pragma once
#include <memory>
#include <string>

namespace platform {

/// What the SuperAwesome SDK reports about a placement.
enum class SAEvent { adLoaded, adEmpty, adFailedToLoad, adAlreadyLoaded, adShown, adFailedToShow, adClicked, adEnded, adClosed };

/// How the SDK shows one kind of ad.
struct SAAdConfiguration {
    bool production = true;
    bool testMode = false;
    bool landscape = true;
};

/// The close button of videos.
enum class SACloseButton { None, WithWarning };

/// The SuperAwesome SDK's events, on the main thread.
class ISuperAwesomeListener {
public:
    virtual ~ISuperAwesomeListener() = default;
    virtual void InterstitialEvent(int /*placementId*/, SAEvent /*event*/) {}
    virtual void RewardedVideoEvent(int /*placementId*/, SAEvent /*event*/) {}
};

/// The narrow face of the SuperAwesome SDK that its adapter calls.
class ISuperAwesomeSdk {
public:
    virtual ~ISuperAwesomeSdk() = default;
    /// False when no SDK exists on this platform.
    virtual bool IsAvailable() const = 0;
    /// Where the events go; the SDK keeps only a weak reference.
    virtual void SetListener(std::weak_ptr<ISuperAwesomeListener> listener) = 0;
    virtual void InitSdk(bool logging) = 0;
    virtual void ConfigureInterstitials(const SAAdConfiguration& configuration) = 0;
    virtual void ConfigureVideos(const SAAdConfiguration& configuration, SACloseButton closeButton) = 0;
    virtual void LoadInterstitial(int placementId) = 0;
    virtual bool HasInterstitial(int placementId) = 0;
    virtual void PlayInterstitial(int placementId) = 0;
    virtual void LoadVideo(int placementId) = 0;
    virtual bool HasVideo(int placementId) = 0;
    virtual void PlayVideo(int placementId) = 0;
};

/// The SDK in use: the absent one unless a test or tool sets another.
class SuperAwesomeSdk {
public:
    static std::shared_ptr<ISuperAwesomeSdk> Current();
    /// nullptr goes back to the absent SDK.
    static void SetCurrent(std::shared_ptr<ISuperAwesomeSdk> sdk);
};

/// No SuperAwesome SDK on this platform: unavailable, nothing loaded, never calls back.
class AbsentSuperAwesomeSdk : public ISuperAwesomeSdk {
public:
    bool IsAvailable() const override { return false; }
    void SetListener(std::weak_ptr<ISuperAwesomeListener>) override {}
    void InitSdk(bool) override {}
    void ConfigureInterstitials(const SAAdConfiguration&) override {}
    void ConfigureVideos(const SAAdConfiguration&, SACloseButton) override {}
    void LoadInterstitial(int) override {}
    bool HasInterstitial(int) override { return false; }
    void PlayInterstitial(int) override {}
    void LoadVideo(int) override {}
    bool HasVideo(int) override { return false; }
    void PlayVideo(int) override {}
};

}  // namespace platform
