#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdData.h"
#include "ads/AdPreferences.h"
#include "kit/analytics/ImpressionData.h"

namespace Plumora {

struct AppConfigAdNetwork;
class AdLocation;

/// Base of every ad-network adapter: the slot bookkeeping all adapters share, the show lock, the
/// end of a show and the ad tracking request. Made by the ads facade (by name), given SetData,
/// then Init; it lives for the rest of the run. Main thread only.
class AdService : public std::enable_shared_from_this<AdService> {
public:
    /// Adapter states.
    static constexpr std::int32_t STATE_DISABLED = 0;
    static constexpr std::int32_t STATE_ENABLED = 1;
    static constexpr std::int32_t STATE_SHOWING_AD = 2;

    /// Network ids, as the configuration numbers them.
    static constexpr std::int32_t SERVICE_CHARTBOOST = 1;
    static constexpr std::int32_t SERVICE_INMOBI = 2;
    static constexpr std::int32_t SERVICE_SUPER_AWESOME = 3;
    static constexpr std::int32_t SERVICE_KIDOZ = 4;
    static constexpr std::int32_t SERVICE_AD_MOB = 5;
    static constexpr std::int32_t SERVICE_APP_LOVIN = 6;
    static constexpr std::int32_t SERVICE_IRONSOURCE = 7;
    static constexpr std::int32_t SERVICE_FYBER = 8;
    static constexpr std::int32_t SERVICE_AERSERV = 9;
    static constexpr std::int32_t SERVICE_AD_COLONY = 10;
    static constexpr std::int32_t SERVICE_HEYZAP = 11;
    static constexpr std::int32_t SERVICE_OGURY = 12;
    static constexpr std::int32_t SERVICE_FLYMOB = 13;
    static constexpr std::int32_t SERVICE_REVMOB = 14;
    static constexpr std::int32_t SERVICE_VUNGLE = 15;
    static constexpr std::int32_t SERVICE_ENGINE = 16;
    static constexpr std::int32_t SERVICE_PLUMADS = 17;
    static constexpr std::int32_t SERVICE_POPJAM = 18;
    static constexpr std::int32_t SERVICE_PLAYABLE = 19;
    static constexpr std::int32_t SERVICE_STARTAPP = 20;
    static constexpr std::int32_t SERVICE_HUAWEI = 21;
    static constexpr std::int32_t SERVICE_ADDAPPTR = 22;
    static constexpr std::int32_t SERVICE_MINTEGRAL = 23;
    static constexpr std::int32_t SERVICE_ODEEO_PLAYON = 24;
    static constexpr std::int32_t SERVICE_PLAYWIRE = 25;
    static constexpr std::int32_t SERVICE_FACEBOOK = 26;
    static constexpr std::int32_t SERVICE_PANGLE = 27;
    static constexpr std::int32_t SERVICE_NO_FILL = 28;
    static constexpr std::int32_t SERVICE_ORGANIC = 29;
    static constexpr std::int32_t SERVICE_AD_WORDS = 30;
    static constexpr std::int32_t SERVICE_SANPCHAT = 31;
    static constexpr std::int32_t SERVICE_LIFTOFF = 32;
    static constexpr std::int32_t SERVICE_PLUMADS_CUSTOM = 33;
    static constexpr std::int32_t SERVICE_APPLE_SEARCH_ADS = 34;
    static constexpr std::int32_t SERVICE_GOOGLE_ADS = 35;
    static constexpr std::int32_t SERVICE_TEST_ADS = 100;

    /// Tracking event names.
    static constexpr const char* EVENT_INITIALIZED = "initialized";
    static constexpr const char* EVENT_REQUEST = "request";
    static constexpr const char* EVENT_LOADED = "load";
    static constexpr const char* EVENT_SHOW = "show";
    static constexpr const char* EVENT_CLICK = "click";
    static constexpr const char* EVENT_FINISHED = "finished";

    /// Seconds of running frames after which a show whose close event never came is ended.
    static constexpr float AD_FAILED_TIMEOUT_ANDROID = 5;

    AdService();
    virtual ~AdService() = default;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    std::int32_t state = STATE_DISABLED;
    /// The network's title from the configuration.
    std::string title;
    std::int32_t service_id = 0;
    /// The slots linked to this adapter by the facade.
    std::vector<std::shared_ptr<AdData>> ads;
    /// Location and slot of the ad on screen (owned by the facade).
    AdLocation* location_showing = nullptr;
    AdData* ad_showing = nullptr;
    bool ad_started = false;
    /// Outcome of the last show.
    bool ad_completed = false;
    /// Show-lock countdown, seconds.
    float ad_failed_timeout = AD_FAILED_TIMEOUT_ANDROID;
    /// Failed loads allowed per type; below 0 means no limit.
    std::int32_t max_interstitial_attempts = -1;
    std::int32_t max_interstitial_video_attempts = -1;
    std::int32_t max_rewarded_video_attempts = -1;
    std::int32_t max_panel_attempts = -1;
    std::int32_t max_banner_attempts = -1;
    bool test_mode = false;
    /// Wall-clock time (Unix seconds) when the current show started.
    double ad_show_start = 0;

    /// Title, attempt limits and test flag from the network's configuration record.
    virtual void SetData(const AppConfigAdNetwork& _data);
    virtual void LogSDKVersions() {}
    virtual void OnApplicationPause(bool /*_paused*/) {}
    virtual std::vector<std::string> GetVersions() { return {}; }
    /// Sets the SDK up; adapters set STATE_ENABLED when it is. May throw: the facade drops the adapter.
    virtual void Init() {}
    /// Starts a load for the slot when one is needed; true when one started.
    virtual bool LoadAd(AdData& /*_ad*/, const AdPreferences* /*_ad_load_preferences*/) { return true; }
    virtual void HidePanelAd(bool /*show_animation*/) {}
    virtual void HideBannerAd() {}
    /// Records the show (slot, location, start time) and re-arms the show lock; adapters call it first.
    virtual bool ShowAd(AdData& _ad);
    /// The show lock.
    virtual void Update();

    /// Every slot of `ads` with that key (any key when empty) and type becomes loaded.
    void SetAdLoaded(const std::string* _key, const std::string& _type);
    /// The same selection becomes empty with back-off.
    void SetAdEmpty(const std::string* _key, const std::string& _type);
    void SetAdFailedToLoad(const std::string* _key, const std::string& _type) { SetAdEmpty(_key, _type); }
    void SetAdShown(const std::string* /*_key*/, const std::string& /*_type*/) {}
    /// The state of the first matching slot; -1 when none matches.
    std::int32_t GetAdState(const std::string* _key, const std::string& _type) const;
    void AdStarted() { ad_started = true; }
    /// Ends a show: back to ENABLED; completed when told so or when it lasted longer than the
    /// configured reward time.
    void AdCompleted(bool _completed);
    bool CanShowAd(const AdData& /*_ad*/) const { return state == STATE_ENABLED; }
    /// Counts a "show" of an interstitial, interstitial video or rewarded video in the facade's totals.
    static void UpdateSessionAdStats(const std::string& _event_type, const std::string& _ad_type);
    /// Reports a lifecycle event to the analytics and the ad tracker.
    void TrackEvent(const std::string& _event_type, const AdLocation* _location, const std::string& _ad_type,
                    const ImpressionData* _impression_data);

protected:
    /// Frames the show lock and the reward-time rule count in.
    static float ShowLockFrameTime();
};

}  // namespace Plumora
