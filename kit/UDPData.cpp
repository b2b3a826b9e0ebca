/*
 * Fills the record by passing each field's current value as its own fallback; the JSON keys match
 * the member names exactly, capitals included.
 */
#include "kit/UDPData.h"

#include "platform/codec/Json.h"

namespace Plumora {

void from_json(const nlohmann::json& json, UDPData& data) {
    using platform::Json;
    data.key = Json::ReadOr(json, "key", data.key);
    data.udpStore = Json::ReadOr(json, "udpStore", data.udpStore);
    data.udpClientId = Json::ReadOr(json, "udpClientId", data.udpClientId);
    data.CloudProjectId = Json::ReadOr(json, "CloudProjectId", data.CloudProjectId);
}

}  // namespace Plumora
