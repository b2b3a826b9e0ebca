/*
 * Reads an ad location together with the placements nested in it, each through its own reader.
 */
#include "kit/config/AppConfigLocation.h"

#include "kit/config/AppConfigJson.h"
#include "platform/codec/Json.h"

namespace Plumora {

// A placement that leaves out "enabled" stays off, since the fallback is the member's initial
// false.
void from_json(const nlohmann::json& json, AppConfigAd& ad) {
    using platform::Json;
    ad.campaign_id = Json::ReadOr(json, "campaign_id", ad.campaign_id);
    ad.ad_id = Json::ReadOr(json, "ad_id", ad.ad_id);
    ad.ad_network_id = Json::ReadOr(json, "ad_network_id", ad.ad_network_id);
    ad.fill_rate = Json::ReadOr(json, "fill_rate", ad.fill_rate);
    ad.priority = Json::ReadOr(json, "priority", ad.priority);
    ad.enabled = Json::ReadOr(json, "enabled", ad.enabled);
    ad.key = Json::ReadOr(json, "key", ad.key);
    ad.key_no_comp = Json::ReadOr(json, "key_no_comp", ad.key_no_comp);
    ad.type = Json::ReadOr(json, "type", ad.type);
}

void from_json(const nlohmann::json& json, AppConfigLocation& location) {
    using platform::Json;
    location.keyword = Json::ReadOr(json, "keyword", location.keyword);
    location.location_id = Json::ReadOr(json, "location_id", location.location_id);
    // Replaces the earlier list and keeps document order. Elements that are not objects are
    // skipped, so an index here can be lower than in the document.
    location.ad = ReadRecordList<AppConfigAd>(json, "ad");
}

}  // namespace Plumora
