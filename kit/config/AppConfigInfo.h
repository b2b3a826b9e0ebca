#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Plumora {

/// The "info" part of the app configuration: what the server says about the app and the player.
struct AppConfigInfo {
    std::string bundle_id;
    std::string title;
    std::string updated;
    std::string updated_readable;
    /// The app's numeric id at the maker's servers, as text.
    std::string production_app_id;
    std::string app_version;
    std::string platform;
    /// The player's country code as the server saw it ("DE"); "XX" when the embedded default is in use.
    std::string country;
};

/// Reads the fields present in `json`; absent or mistyped fields keep their defaults.
void from_json(const nlohmann::json& json, AppConfigInfo& info);

}  // namespace Plumora
