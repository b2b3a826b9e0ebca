#pragma once
#include "platform/sdk/KidozSdk.h"
#include "platform/sdk/recording/RecordingSdkBase.h"

namespace platform {

/// A stand-in Kidoz SDK for tests: records every call, answers readiness as scripted and raises
/// events on the main thread when told (Raise).
class RecordingKidozSdk : public IKidozSdk, public RecordingSdkBase<IKidozListener> {
public:
    bool IsAvailable() const override { return true; }
    void SetListener(std::weak_ptr<IKidozListener> listener) override {
        Record("SetListener");
        Listen(std::move(listener));
    }
    void Init(const std::string& developerId, const std::string& securityToken) override {
        Record("Init(" + developerId + ", " + securityToken + ")");
    }
    void LoadInterstitial(bool autoShow) override { Record("LoadInterstitial(" + Flag(autoShow) + ")"); }
    bool IsInterstitialLoaded() override { return interstitialLoaded; }
    void ShowInterstitial() override { Record("ShowInterstitial"); }
    void LoadRewarded(bool autoShow) override { Record("LoadRewarded(" + Flag(autoShow) + ")"); }
    bool IsRewardedLoaded() override { return rewardedLoaded; }
    void ShowRewarded() override { Record("ShowRewarded"); }

    bool interstitialLoaded = false;
    bool rewardedLoaded = false;
};

}  // namespace platform
