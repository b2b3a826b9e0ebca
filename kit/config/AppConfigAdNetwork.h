#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Plumora {

/// Settings of one ad network: whether it runs, its keys, and per-type load attempt limits.
struct AppConfigAdNetworkSettings {
    bool enabled = false;
    std::string key1;
    std::string key2;
    std::string key3;
    /// Keys used for players over the kids' protection age.
    std::string key1_no_comp;
    std::string key2_no_comp;
    std::string key3_no_comp;
    /// Above 0: the network runs in its test mode.
    std::int32_t test_mode = 0;
    /// The network may serve players over the kids' protection age.
    bool allow_no_comp = false;
    /// Failed loads allowed per ad type; -1 means no limit.
    std::int32_t max_interstitial_attempts = -1;
    std::int32_t max_interstitial_video_attempts = -1;
    std::int32_t max_rewarded_video_attempts = -1;
    std::int32_t max_panel_attempts = -1;
    std::int32_t max_banner_attempts = -1;
};

/// One ad network of the configuration, by its network number.
struct AppConfigAdNetwork {
    std::int32_t ad_network_id = 0;
    std::string keyword;
    std::string title;
    AppConfigAdNetworkSettings settings;
};

/// Read the fields present in `json`; absent or mistyped fields keep their defaults.
void from_json(const nlohmann::json& json, AppConfigAdNetworkSettings& settings);
void from_json(const nlohmann::json& json, AppConfigAdNetwork& network);

}  // namespace Plumora
