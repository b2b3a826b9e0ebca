#pragma once
#include <cstdint>
#include <string>

namespace Plumora {

/// The maker's in-house event log: a sampled, capped HTTP GET per event, with every query value
/// percent-encoded. Set up after each configuration parse. Main thread only.
class BrenvoltWrapper {
public:
    static constexpr const char* LOG_CATEGORY_NONE = "none";
    static constexpr const char* LOG_CATEGORY_APP_CONFIG = "app_config";
    static constexpr const char* LOG_CATEGORY_ADS = "ads";
    static constexpr const char* LOG_OBJECT_NONE = "none";
    static constexpr const char* LOG_OBJECT_APP_CONFIG = "app_config";
    static constexpr const char* LOG_TYPE_NONE = "none";
    static constexpr const char* LOG_TYPE_ADS_FAILED_INIT = "ads_failed_init";
    static constexpr const char* LOG_TYPE_ADS_FAILED_LOAD = "ads_failed_load";
    static constexpr const char* LOG_TYPE_ADS_FAILED_SHOW = "ads_failed_show";
    static constexpr const char* LOG_TYPE_ADS_REMOVED_SHOW_LOCK = "ads_removed_show_lock";
    static constexpr const char* LOG_TYPE_CONFIG_LOADED = "config_loaded";
    static constexpr const char* LOG_TYPE_AD_SHOWN = "ads_shown";
    static constexpr const char* LOG_TYPE_AD_QUIT = "ads_exit_while_playing";
    static constexpr const char* LOG_TYPE_AD_LOADED = "ads_loaded";
    /// Saved key of the installation's sampling draw.
    static constexpr const char* BRENVOLT_TRACK_AMOUNT = "brenvolt_track_amount";

    /// The configured logging address; "" sends nothing.
    static inline std::string logging_url;
    /// The installation is inside the sample and the log is switched on.
    static inline bool enabled = false;
    static inline std::int32_t max_events_per_session = 3;
    static inline std::int32_t events_logged = 0;
    static inline bool initialized = false;

    /// After every configuration parse: the address, the cap and the sampling decision.
    static void Init();
    /// Logs the event; "ads_loaded" events are never sent.
    static void Log(const std::string& category, const std::string& object, const std::string& type,
                    const std::string& message, double value);
    /// Logs the event with value 0.
    static void LogError(const std::string& category, const std::string& object, const std::string& type,
                         const std::string& message);
    /// Sends one event while enabled, set up and under the per-run cap.
    static void LogEvent(const std::string& category, const std::string& object, const std::string& type,
                         const std::string& message, double value);
    /// The log object of an ad network id ("ads_kidoz" for 4); "none" for an unknown id.
    static std::string GetAdNetworkObjectByServiceID(int ad_network_id);

    /// Nothing set up, nothing counted (between tests).
    static void ResetForTests();
};

}  // namespace Plumora
