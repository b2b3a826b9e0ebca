#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Plumora {

/// One placement at an ad location: which network serves it, with which key and ad type.
struct AppConfigAd {
    std::int32_t campaign_id = 0;
    std::int32_t ad_id = 0;
    std::int32_t ad_network_id = 0;
    /// Weight of the placement in the fill-rate draw (a whole number).
    std::int32_t fill_rate = 0;
    /// Lower goes first.
    std::int32_t priority = 0;
    bool enabled = false;
    /// Placement key at the network; `key_no_comp` is used for players over the kids' protection age.
    std::string key;
    std::string key_no_comp;
    /// Ad type name: "interstitial", "interstitial_video", "static", "video", "banner", "panel"...
    std::string type;
};

/// One ad location of the configuration: a location keyword and its placements in order.
struct AppConfigLocation {
    /// The location keyword ("between_scenes", "start_panel"...).
    std::string keyword;
    std::int32_t location_id = 0;
    std::vector<AppConfigAd> ad;
};

/// Read the fields present in `json`; absent or mistyped fields keep their defaults.
void from_json(const nlohmann::json& json, AppConfigAd& ad);
void from_json(const nlohmann::json& json, AppConfigLocation& location);

}  // namespace Plumora
