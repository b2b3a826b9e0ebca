#pragma once
#include <cstdint>

namespace Plumora {

/// What the kit asks of the ad services, which stand above it: the start-up initialises and steps
/// them and shows its overlay while an ad is on screen, a published configuration starts the
/// ad-quality SDK, and the analytics count the ads shown. The program hands the kit the ads'
/// answer (`KitAds::Register`) before the kit starts; without one the kit runs without ads.
class IKitAds {
public:
    /// The ad services' state while an ad is on screen; 0 is "disabled".
    static constexpr std::int32_t STATE_SHOWING_AD = 4;

    virtual ~IKitAds() = default;
    virtual void Init() = 0;
    /// The per-frame step.
    virtual void Update() = 0;
    /// The ad services' state (AdServices::state).
    virtual std::int32_t State() const = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    /// After each published configuration: starts the ad-quality SDK.
    virtual void OnConfigPublished() = 0;
    /// Ads shown in this run.
    virtual std::int32_t TotalShown() const = 0;
    /// The ads-over-time tracker's start and its per-frame step.
    virtual void InitAdsOverTime() = 0;
    virtual void UpdateAdsOverTime() = 0;
};

}  // namespace Plumora
