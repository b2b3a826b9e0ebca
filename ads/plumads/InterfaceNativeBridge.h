#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdOffset.h"
#include "ads/plumads/ConversionModel.h"

// The bridge operations that hand one value to the SDK unchanged, by the kind of the value.
#define PLUMADS_BOOL_SETTERS(X)                                                                             \
    X(SetDebugMode) X(SetAutoCacheStaticState) X(SetAutoCacheVideoState) X(SetAutoCachePanelState)         \
    X(SetCloseableVideo) X(SetCampaignCappingState) X(SetCreativeCappingState) X(SetGameCappingState)     \
    X(SetCampaignInRowCappingState) X(SetCreativeInRowCappingState) X(SetGameInRowCappingState)            \
    X(SetCampaignMaxLoadsCappingState) X(SetCreativeMaxLoadsCappingState) X(SetGameMaxLoadsCappingState)   \
    X(SetCampaignsCappedByAdType) X(SetCreativeCappedByAdType) X(SetGamesCappedByAdType) X(SetSingularEnabled)
#define PLUMADS_INT_SETTERS(X)                                                                              \
    X(SetCacheIdleTimeout) X(SetCacheFailedTimeout) X(SetCacheHandleTimeout) X(SetConnectionSpeedLimit)    \
    X(SetConnectionTimeout) X(SetSpeedTestPacketSize) X(SetCacheStaticLimit) X(SetCacheVideoLimit)         \
    X(SetCachePanelLimit) X(InterstitialVideoDuration) X(SetCampaignsInRowLimit) X(SetCreativeInRowLimit)  \
    X(SetGameInRowLimit) X(SetCappingPerCampaign) X(SetCappingPerCreative) X(SetCappingPerGame)
#define PLUMADS_TEXT_SETTERS(X) X(SetVastUrl) X(SetInstallTrackingUrl) X(AddFilter) X(RemoveFilter) X(SetTargetAdCampaign)
// Loads and shows that take only the app context.
#define PLUMADS_CONTEXT_CALLS(X)                                                                            \
    X(LoadInterstitial) X(ShowInterstitial) X(LoadInterstitialVideo) X(ShowInterstitialVideo)             \
    X(LoadRewardedVideo) X(ShowRewardedVideo) X(LoadPlayable) X(ShowPlayable)

namespace Plumora::Ads {

/// The contract between the maker's ad SDK front and the platform's native bridge.
class InterfaceNativeBridge {
public:
    virtual ~InterfaceNativeBridge() = default;

    /// Finds the native SDK and registers the callback method names addressed to `obj_name`.
    virtual void InitNativeBridge(const std::string& obj_name) = 0;
    virtual void Init() = 0;
#define PLUMADS_DECLARE_BOOL(name) virtual void name(bool value) = 0;
#define PLUMADS_DECLARE_INT(name) virtual void name(std::int32_t value) = 0;
#define PLUMADS_DECLARE_TEXT(name) virtual void name(const std::string& value) = 0;
#define PLUMADS_DECLARE_CALL(name) virtual void name() = 0;
    PLUMADS_BOOL_SETTERS(PLUMADS_DECLARE_BOOL)
    PLUMADS_INT_SETTERS(PLUMADS_DECLARE_INT)
    PLUMADS_TEXT_SETTERS(PLUMADS_DECLARE_TEXT)
    PLUMADS_CONTEXT_CALLS(PLUMADS_DECLARE_CALL)
#undef PLUMADS_DECLARE_BOOL
#undef PLUMADS_DECLARE_INT
#undef PLUMADS_DECLARE_TEXT
#undef PLUMADS_DECLARE_CALL
    virtual void SetSpeedTestPacketUrl(const std::string& url) = 0;
    /// The app-group suite of shared data (an iOS feature; no call on Android).
    virtual void InitSharedData(const std::string& suite_name) = 0;
    virtual std::vector<std::string> GetFilters() = 0;
    virtual std::string GetTargetAdCampaign() = 0;
    virtual std::optional<ConversionModel> GetConversionModel() = 0;
    virtual void LoadPanel() = 0;
    virtual void ShowPanel(bool animated, AdOffset offset) = 0;
    virtual void HidePanel(bool animated) = 0;
    virtual void Print(const std::string& tag, const std::string& message) = 0;
    virtual void TrackInstall() = 0;
};

}  // namespace Plumora::Ads
