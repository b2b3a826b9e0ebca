#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Plumora {

/// One hit waiting while the analytics start: its URL with the placeholders still in.
struct URLStackItem {
    std::string url;
    /// Milliseconds the hit has waited.
    double time = 0;

    explicit URLStackItem(std::string _url) : url(std::move(_url)) {}
};

/// Measurement-protocol page-hit analytics over plain HTTP GETs: screen views and events. Hits
/// made before the configuration is loaded wait in a queue; once per installation a random draw
/// decides whether the device reports at all, and players in some countries are never tracked.
/// Every query value is percent-encoded. Main thread only.
class GoogleAnalytics {
public:
    static constexpr std::int32_t STATE_DISABLED = 0;
    static constexpr std::int32_t STATE_INITIALIZING = 1;
    static constexpr std::int32_t STATE_ENABLED = 2;
    static constexpr std::int32_t STATE_SKIPPED = 3;

    /// Saved keys: the installation's draw, and 1 after the draw / 0 once outside the sample.
    static constexpr const char* GA_TRACK_AMOUNT = "google_analytics_track_amount";
    static constexpr const char* GA_TRACK_ENABLED = "google_analytics_tracking_enabled";
    /// Path and fixed parameters after the endpoint's scheme and host (a kit setting).
    static constexpr const char* URL_PATH = "/collect?v=1&ds=app&tid=";
    /// Stand-ins in queued hits, filled in when the queue is sent.
    static constexpr const char* GA_ID_PLACEHOLDER = "*ga_id*";
    static constexpr const char* APP_VERSION_PLACEHOLDER = "*app_version*";
    /// An event value that means "no value".
    static constexpr int NO_VALUE = std::numeric_limits<std::int32_t>::min();
    /// Engine word and kit version of the global-property label.
    static constexpr const char* ENGINE_NAME = "FluffinsEngine";
    static constexpr const char* KIT_VERSION = "2021-02-25";

    /// Seconds since the last hit went out.
    static inline double time_from_last_call = 0;
    static inline std::int32_t state = STATE_DISABLED;
    /// The property id; the placeholder until the tracker is enabled.
    static inline std::string ga_id = GA_ID_PLACEHOLDER;
    /// Hits waiting while INITIALIZING; none otherwise.
    static inline std::optional<std::vector<URLStackItem>> url_stack;
    /// This installation's sampling draw, in [0, 1).
    static inline double device_track_amount = 0;
    /// Countries where players are never tracked.
    static inline std::set<std::string> excluded_countries{"AT", "IT", "FR"};

    /// The endpoint's scheme and host (kit setting) followed by URL_PATH.
    static std::string URL_BASE();

    /// Once, from the kit start-up: reads or draws the sampling value, then INITIALIZING.
    static void Init();
    /// A screen view of `_page`; only while INITIALIZING or ENABLED.
    static void TrackPageview(const std::string& _page);
    /// An event; an absent action or label is left out, as is NO_VALUE. Only while INITIALIZING or ENABLED.
    static void TrackEvent(const std::string& _category, const std::optional<std::string>& _action,
                           const std::optional<std::string>& _label, int _value = NO_VALUE);
    /// Completes a hit of `_type` with `_params` (already encoded): sent when ENABLED, queued when INITIALIZING.
    static void SendData(const std::string& _type, const std::string& _params);
    /// Adds the A/B assignment when there is one and sends the hit without waiting for an answer.
    static void CallURL(std::string _url);
    /// "Plumora/1 (Android; <device model>)".
    static std::string GenerateUserAgent();
    /// On a first run: one event to the maker's global property, when the configuration names one.
    static void TrackGlobalSession();
    /// Per frame: the clock since the last hit; while INITIALIZING, the queue's waiting times and,
    /// once the configuration is loaded, the decision to enable, skip or disable.
    static void Update();

    /// DISABLED with nothing queued (between tests).
    static void ResetForTests();
};

}  // namespace Plumora
