#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kit/config/AppConfigAdNetwork.h"
#include "kit/config/AppConfigInfo.h"
#include "kit/config/AppConfigLocation.h"
#include "kit/config/AppConfigSettings.h"

namespace Plumora {

/// The whole configuration document.
struct AppConfigData {
    AppConfigInfo info;
    std::vector<AppConfigLocation> ads;
    AppConfigSettings settings;
    std::vector<AppConfigAdNetwork> ad_networks;
};

/// Reads the parts present in `json`; absent or mistyped parts keep their defaults.
void from_json(const nlohmann::json& json, AppConfigData& data);

}  // namespace Plumora
