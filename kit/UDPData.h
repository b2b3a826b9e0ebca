#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Plumora {

/// The alternative-store distribution record that the store service leaves in the data folder.
struct UDPData {
    std::string key;
    /// Store name ("Huawei", "UdpSandbox", "OneStore"...).
    std::string udpStore;
    std::string udpClientId;
    std::string CloudProjectId;
};

/// Reads the fields present in `json`; absent or mistyped fields keep their defaults.
void from_json(const nlohmann::json& json, UDPData& data);

}  // namespace Plumora
