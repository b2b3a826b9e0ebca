#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/plumads/ConversionModel.h"
#include "ads/plumads/PlumAdsAndroid.h"
#include "ads/plumads/PlumAdsEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Plumora::Ads {

/// The game-side face of the maker's own ad SDK: owns the bridge, passes the SDK's configuration
/// through, loads and shows five ad kinds, and turns the SDK's callbacks (messages by method name
/// to its object "Plumora") into program-wide events. One component, kept across scenes; a
/// second one destroys its own object. Main thread only.
class PlumAds : public engine::Behaviour {
public:
    /// The single live component.
    static inline engine::Ref<PlumAds> instance;
    /// Set by Init; loads, shows and panel calls do nothing before.
    static inline bool is_initialized = false;

#define X(id, value, event, method) static inline engine::Event<const PlumAdsEvent&> event{true};
#include "ads/plumads/PlumAdsEvents.def"
#undef X

    void Awake() override;
    void OnDestroy() override;

    /// The bridge (made on first use, never replaced).
    static PlumAdsAndroid& Bridge();
    /// Whether a native side exists to talk to.
    static bool IsBridgePresent();

    /// Registers the callback names with the SDK, addressed to `instance`'s object.
    void InitNativeBridge();
    /// Starts the SDK once; the waiting targeting calls then run, in order.
    static void Init();

#define PLUMADS_FRONT_BOOL(name) static void name(bool value);
#define PLUMADS_FRONT_INT(name) static void name(std::int32_t value);
    PLUMADS_BOOL_SETTERS(PLUMADS_FRONT_BOOL)
    PLUMADS_INT_SETTERS(PLUMADS_FRONT_INT)
#undef PLUMADS_FRONT_BOOL
#undef PLUMADS_FRONT_INT
    static void SetSpeedTestPacketUrl(const std::string& url);
    static void SetVastUrl(const std::string& url);
    static void SetInstallTrackingUrl(const std::string& url);
    static void initSharedData(const std::string& suite_name);
    static void Print(const std::string& tag, const std::string& message);
    static void TrackInstall();

    static void LoadInterstitial();
    static void ShowInterstitial();
    static void LoadInterstitialVideo();
    static void ShowInterstitialVideo();
    static void LoadRewardedVideo();
    static void ShowRewardedVideo();
    static void LoadPlayable();
    static void ShowPlayable();
    static void LoadPanel();
    /// Shows the panel at the offset the ads facade holds.
    static void ShowPanel(bool animated);
    static void HidePanel(bool animated);

    /// Targeting calls: each waits for Init (without blocking), then calls the SDK. Without a
    /// native side, or once the configuration has no network for this SDK, they finish at once
    /// with empty results.
    static void AddFilter(const std::string& filter);
    static void RemoveFilter(const std::string& filter);
    static void GetFilters(std::function<void(std::vector<std::string>)> onDone);
    static void SetTargetAdCampaign(const std::string& campaign_id);
    static void GetTargetAdCampaign(std::function<void(std::string)> onDone);
    /// The SDK's current conversion model, without waiting; none without a native side.
    static std::optional<ConversionModel> GetConversionModel();
    /// The configuration step ended without this SDK's network: waiting calls finish empty.
    static void NetworkNotEnabled();

#define X(id, value, event, method) void method(const std::string& message);
#include "ads/plumads/PlumAdsEvents.def"
#undef X
    /// A native message to this object: the callback of that method name; false for a name it has none for.
    bool ReceiveMessage(const std::string& methodName, const std::string& message);

    /// Forgets the bridge, the start and the waiting calls (between tests).
    static void ResetForTests();

private:
    static void WhenInitialized(std::function<void(bool sdkRuns)> call);
    static void Raise(engine::Event<const PlumAdsEvent&>& event, PlumAdsEvent::eventId id, const std::string& message);

    static inline std::unique_ptr<PlumAdsAndroid> plumAds_;
    /// Calls waiting for Init, in the order made.
    static inline std::vector<std::function<void(bool sdkRuns)>> pending_;
    static inline bool networkDisabled_ = false;
};

}  // namespace Plumora::Ads
