/*
 * Holds the strings on which the C++ and Java sides must agree. PlumAdsAndroid::InitNativeBridge
 * passes the callback names to the SDK, which sends them back as method names with each message,
 * and PlumAds::ReceiveMessage picks the callback by that name. The class names are used to reach
 * the activity and the bridge object. The compiler cannot check any of these strings, so a
 * mismatch shows up only at run time, as a missing event or handle.
 */
#pragma once

namespace Plumora::Ads {

/// Names shared with the native side of the maker's ad SDK: the object its callbacks address,
/// the callback method names and the Java classes of the bridge.
class Utils {
public:
    // Messages find their receiver by object name, so the object carrying the PlumAds component
    // has to bear this name.
    static constexpr const char* PLUM_ADS_OBJECT_NAME = "Plumora";

    // Static interstitials have no completed name; PlumAdsWrapper counts them as completed once
    // they open.
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_LOADED = "OnInterstitialLoadedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_OPENED = "OnInterstitialOpenedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_CLICKED = "OnInterstitialClickedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_CLOSED = "OnInterstitialClosedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_NO_FILL = "OnInterstitialNoFillCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_ERROR = "OnInterstitialErrorCallback";
    // Unlike the static group, video interstitials also report completion, which decides whether
    // closing one counts as a finished show.
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_LOADED = "OnInterstitialVideoLoadedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_OPENED = "OnInterstitialVideoOpenedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLOSED = "OnInterstitialVideoClosedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_COMPLETED = "OnInterstitialVideoCompletedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLICKED = "OnInterstitialVideoClickedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_NO_FILL = "OnInterstitialVideoNoFillCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_ERROR = "OnInterstitialVideoErrorCallback";
    // Kept apart from the video interstitial names even though both types share one cache, so that
    // tracking can tell which type an event was for.
    static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_LOADED = "OnRewardedVideoLoadedCallback";
    static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_OPENED = "OnRewardedVideoOpenedCallback";
    static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_CLOSED = "OnRewardedVideoClosedCallback";
    static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_COMPLETED = "OnRewardedVideoCompletedCallback";
    static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_CLICKED = "OnRewardedVideoClickedCallback";
    static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_NO_FILL = "OnRewardedVideoNoFillCallback";
    static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_ERROR = "OnRewardedVideoErrorCallback";
    // The same seven events as for the video types, and PlumAdsWrapper applies the same completion
    // rule to them.
    static constexpr const char* METHOD_NAME_EVENT_PLAYABLE_LOADED = "OnPlayableLoadedCallback";
    static constexpr const char* METHOD_NAME_EVENT_PLAYABLE_OPENED = "OnPlayableOpenedCallback";
    static constexpr const char* METHOD_NAME_EVENT_PLAYABLE_CLOSED = "OnPlayableClosedCallback";
    static constexpr const char* METHOD_NAME_EVENT_PLAYABLE_COMPLETED = "OnPlayableCompletedCallback";
    static constexpr const char* METHOD_NAME_EVENT_PLAYABLE_CLICKED = "OnPlayableClickedCallback";
    static constexpr const char* METHOD_NAME_EVENT_PLAYABLE_NO_FILL = "OnPlayableNoFillCallback";
    static constexpr const char* METHOD_NAME_EVENT_PLAYABLE_ERROR = "OnPlayableErrorCallback";
    // Panels say show and click where the other types say opened and clicked, and they have no
    // closed or completed event.
    static constexpr const char* METHOD_NAME_EVENT_PANEL_LOADED = "OnPanelLoadedCallback";
    static constexpr const char* METHOD_NAME_EVENT_PANEL_SHOW = "OnPanelShowCallback";
    static constexpr const char* METHOD_NAME_EVENT_PANEL_CLICK = "OnPanelClickCallback";
    static constexpr const char* METHOD_NAME_EVENT_PANEL_NO_FILL = "OnPanelNoFillCallback";
    static constexpr const char* METHOD_NAME_EVENT_PANEL_ERROR = "OnPanelErrorCallback";
    // Does not follow the On...Callback pattern of the other names, so it cannot be derived from
    // them.
    static constexpr const char* METHOD_NAME_PRODUCTION_APP_ID_REQUEST = "RequestProductionAppId";
    // Signals only that the model changed; PlumAdsWrapper then asks the SDK for the model itself.
    static constexpr const char* METHOD_NAME_CONVERSION_MODEL_UPDATE = "OnConversionModelUpdateCallback";

    /// The engine's player class, whose static "currentActivity" is the app's activity.
    static constexpr const char* JAVA_CLASS_PLAYER = "com.plumora.engine.GamePlayer";
    /// The ad plug-in's bridge class.
    static constexpr const char* JAVA_CLASS_NATIVE_BRIDGE = "com.plumora.ads.PlumAdsNativeBridge";
};

}  // namespace Plumora::Ads
