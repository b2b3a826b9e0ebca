/*
 * Turns mediation calls into text lines through Record and passes the listener on to Listen, both
 * inherited from the recording base. Loading and showing have no effect beyond their line. The
 * readiness questions return two public flags that the test sets, and they leave no line of their
 * own.
 */
#include "platform/sdk/recording/RecordingIronSourceSdk.h"

namespace platform {

void RecordingIronSourceSdk::SetListener(std::weak_ptr<IIronSourceListener> listener) {
    Record("SetListener");
    Listen(std::move(listener));
}
void RecordingIronSourceSdk::SetConsent(bool consent) { Record("SetConsent(" + Flag(consent) + ")"); }
void RecordingIronSourceSdk::SetMetaData(const std::string& key, const std::string& value) {
    Record("SetMetaData(" + key + ", " + value + ")");
}
void RecordingIronSourceSdk::SetSegment(std::int64_t creationDate,
                                        const std::vector<std::pair<std::string, std::string>>& custom) {
    // Values are joined in the order given: date 100 with a=1 and b=2 gives "SetSegment(100, a=1,
    // b=2)", and no custom values give "SetSegment(100)".
    std::string text = "SetSegment(" + std::to_string(creationDate);
    for (const auto& [key, value] : custom) text += ", " + key + "=" + value;
    Record(text + ")");
}
void RecordingIronSourceSdk::Init(const std::string& appKey) { Record("Init(" + appKey + ")"); }
void RecordingIronSourceSdk::ValidateIntegration() { Record("ValidateIntegration"); }
void RecordingIronSourceSdk::OnApplicationPause(bool paused) { Record("OnApplicationPause(" + Flag(paused) + ")"); }
void RecordingIronSourceSdk::LoadInterstitial() { Record("LoadInterstitial"); }
// Showing an ad does not reset this flag; a test that wants the next question to fail sets it back
// itself.
bool RecordingIronSourceSdk::IsInterstitialReady() { return interstitialReady; }
void RecordingIronSourceSdk::ShowInterstitial(const std::string& placement) {
    // The parentheses stay with an empty placement, giving "ShowInterstitial()", while calls
    // without parameters are recorded as the bare name.
    Record("ShowInterstitial(" + placement + ")");
}
void RecordingIronSourceSdk::LoadRewardedVideo() { Record("LoadRewardedVideo"); }
bool RecordingIronSourceSdk::IsRewardedVideoAvailable() { return rewardedVideoAvailable; }
void RecordingIronSourceSdk::ShowRewardedVideo(const std::string& placement) {
    Record("ShowRewardedVideo(" + placement + ")");
}
void RecordingIronSourceSdk::LoadBanner(IronSourceBannerSize size, int position) {
    // Sizes other than Banner and Large read as "Smart", so a size added to the enum needs its own
    // case here. Large at position 2 gives "LoadBanner(Large, 2)".
    const char* name = size == IronSourceBannerSize::Banner ? "Banner" : size == IronSourceBannerSize::Large ? "Large" : "Smart";
    Record(std::string("LoadBanner(") + name + ", " + std::to_string(position) + ")");
}
void RecordingIronSourceSdk::DisplayBanner() { Record("DisplayBanner"); }
void RecordingIronSourceSdk::HideBanner() { Record("HideBanner"); }

}  // namespace platform
