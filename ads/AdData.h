#pragma once
#include <cstdint>
#include <string>

namespace Plumora {

class AdService;
class AdLocation;

/// One loadable ad slot (a distinct network, key and type) with its load state and retry back-off.
/// Owned by the ads facade; shared by every location that names the same placement.
class AdData {
public:
    /// Seconds of the first retry wait; each further failure doubles it.
    static constexpr std::int32_t DEFAULT_TIMEOUT_LENGHT = 3;
    /// Seconds a load may take before the facade counts it as failed.
    static constexpr double LOAD_TIMEOUT = 10;

    static constexpr const char* TYPE_INTERSTITIAL = "interstitial";
    static constexpr const char* TYPE_INTERSTITIAL_VIDEO = "interstitial_video";
    static constexpr const char* TYPE_STATIC = "static";
    /// The rewarded video.
    static constexpr const char* TYPE_VIDEO = "video";
    static constexpr const char* TYPE_BANNER = "banner";
    static constexpr const char* TYPE_MORE_APPS = "more_apps";
    static constexpr const char* TYPE_PANEL = "panel";
    static constexpr const char* TYPE_PLAYABLE = "playable";

    static constexpr std::int32_t STATE_EMPTY = 0;
    static constexpr std::int32_t STATE_LOADING = 1;
    static constexpr std::int32_t STATE_LOADED = 2;

    AdData(std::int32_t _ad_network_id, std::string _key, std::string _key_no_comp, std::string _type,
           AdLocation* _ad_location);

    std::int32_t state = STATE_EMPTY;
    std::int32_t ad_network_id = 0;
    /// The location this slot currently reports for; owned by the facade.
    AdLocation* ad_location = nullptr;
    std::string key;
    /// The placement key used when the player is over the kids' protection age.
    std::string key_no_comp;
    std::string type;
    /// Seconds until the facade looks at the slot again.
    double preload_timeout = 0;
    /// Unscaled engine time when the current load started.
    double start_load_time = 0;
    /// The adapter that loads and shows this slot; owned by the facade. Null when none is linked.
    AdService* ad_service = nullptr;
    /// Failures allowed in this run; below 0 means no limit.
    std::int32_t max_attempts = -1;
    /// Failures since the last success; -1 right after a success.
    std::int32_t attempt = 0;

    /// Links the adapter and takes its attempt limit for this slot's type.
    void SetAdService(AdService* service);
    /// The adapter's attempt limit for this slot's type; other types keep theirs.
    void SetMaxAttempts();
    /// LOADING, with the load time-out.
    void SetStartedLoading();
    /// LOADED; reports the load time to the in-house event log.
    void SetLoaded();
    /// EMPTY with the next back-off wait.
    void SetEmpty();
    void SetFailedToLoad() { SetEmpty(); }
    /// Seconds to wait after `_iteration` failures: 0 for 0 or less, else 3, 6, 12, 24...
    static std::int32_t GetTimeoutLenght(std::int32_t _iteration);
    /// Whether another load may be tried in this run.
    bool CanLoadAd() const { return max_attempts < 0 || attempt < max_attempts; }
    void UpdateAdLocation(AdLocation* location) { ad_location = location; }
};

}  // namespace Plumora
