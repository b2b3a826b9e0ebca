#pragma once
#include <string>
#include <string_view>

namespace Plumora {

/// Settings of the kit services, read from the content file "kit_settings" (JSON). A missing or
/// damaged file, or a value of the wrong type, is logged as an error and gives the defaults.
struct KitSettings {
    /// Resource path of the settings file.
    static constexpr const char* RESOURCE_PATH = "kit_settings";

    /// Base address of the maker's event service (error reports); empty: nothing is sent.
    std::string event_service_base_url;

    /// Base addresses of the maker's two configuration servers, each ending in "/"; empty: that
    /// server is skipped and the configuration comes from the cache or the embedded document.
    std::string config_url_1;
    std::string config_url_2;
    /// The app's numeric id at the maker's servers until a configuration gives its own.
    std::string production_app_id = "2714";
    /// Bundle-id prefixes of the publisher accounts 1 (sister label) and 2 (partner firm).
    std::string bundle_id_sister_label = "com.brambleberry";
    std::string bundle_id_partner = "com.partnerplay";
    /// Project id under which the store service keeps its distribution record ("<id>/udp/udp.json").
    std::string cloud_project_id;

    /// Scheme and host of the measurement-protocol collection endpoint ("https://analytics.example.com");
    /// empty: analytics hits are made but not sent.
    std::string measurement_base_url;
    /// Address the in-house event log must lie under; the configuration's logging address is used
    /// only when it begins with it. Empty: no in-house events are sent.
    std::string in_house_event_log_base_url;
    /// Serve every interstitial and video location from the on-screen test-ads network as well
    /// (a test set-up; off in a release).
    bool test_ads = false;
    /// Scheme and host of the maker's saved-data server for the testers' online snapshots
    /// ("https://saves.example.com"); empty: online snapshots are off.
    std::string snapshot_server_url;

    /// The settings in force, read on first use. Safe from any thread once read on the main thread.
    static KitSettings Current();
    /// Reads the file again (main thread).
    static void Reload();
    /// Reads settings from a JSON text; errors name `source`.
    static KitSettings FromJson(std::string_view text, std::string_view source);
    /// Forgets what was read (between tests).
    static void ResetForTests();
};

}  // namespace Plumora
