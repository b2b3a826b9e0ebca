#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Plumora {

/// The network order for one ad type (an entry of the settings' "ad_priorities").
struct AppConfigAdPriorities {
    /// Ad type name ("interstitial", "video"...).
    std::string type;
    std::int32_t campaign_id = 0;
    std::string campaign_title;
    std::int32_t campaign_priority = 0;
    /// Network numbers, first preferred.
    std::vector<std::int32_t> ad_networks;
};

/// Reads the fields present in `json`; absent or mistyped fields keep their defaults, list entries
/// that are not 32-bit whole numbers are skipped.
void from_json(const nlohmann::json& json, AppConfigAdPriorities& priorities);

}  // namespace Plumora
