#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kit/AppConfigAdNetwork.h"
#include "kit/AppConfigInfo.h"
#include "kit/AppConfigLocation.h"
#include "kit/AppConfigSettings.h"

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
