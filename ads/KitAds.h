#pragma once
#include "kit/IKitAds.h"

namespace Plumora {

/// The ad services as the kit reaches them.
class KitAds final : public IKitAds {
public:
    /// Makes the ad services the kit's: the program does it at its start, a test's kit set-up
    /// before each test.
    static void Register();

    void Init() override;
    void Update() override;
    std::int32_t State() const override;
    void OnApplicationPause(bool paused) override;
    void OnConfigPublished() override;
    std::int32_t TotalShown() const override;
    void InitAdsOverTime() override;
    void UpdateAdsOverTime() override;
};

}  // namespace Plumora
