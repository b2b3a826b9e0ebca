/*
 * Reads one ad network entry of the configuration in two layers: the network's identity, and
 * beneath it the nested settings with its switch, keys and attempt limits.
 */
#include "kit/config/AppConfigAdNetwork.h"

#include "kit/config/AppConfigJson.h"
#include "platform/codec/Json.h"

namespace Plumora {

// Each read passes the member's current value as the fallback, so the defaults live in the
// struct's initializers alone. A document that leaves out "max_banner_attempts" thus keeps -1,
// which means no limit, and not 0.
void from_json(const nlohmann::json& json, AppConfigAdNetworkSettings& settings) {
    using platform::Json;
    settings.enabled = Json::ReadOr(json, "enabled", settings.enabled);
    settings.key1 = Json::ReadOr(json, "key1", settings.key1);
    settings.key2 = Json::ReadOr(json, "key2", settings.key2);
    settings.key3 = Json::ReadOr(json, "key3", settings.key3);
    settings.key1_no_comp = Json::ReadOr(json, "key1_no_comp", settings.key1_no_comp);
    settings.key2_no_comp = Json::ReadOr(json, "key2_no_comp", settings.key2_no_comp);
    settings.key3_no_comp = Json::ReadOr(json, "key3_no_comp", settings.key3_no_comp);
    settings.test_mode = Json::ReadOr(json, "test_mode", settings.test_mode);
    settings.allow_no_comp = Json::ReadOr(json, "allow_no_comp", settings.allow_no_comp);
    settings.max_interstitial_attempts = Json::ReadOr(json, "max_interstitial_attempts", settings.max_interstitial_attempts);
    settings.max_interstitial_video_attempts =
        Json::ReadOr(json, "max_interstitial_video_attempts", settings.max_interstitial_video_attempts);
    settings.max_rewarded_video_attempts =
        Json::ReadOr(json, "max_rewarded_video_attempts", settings.max_rewarded_video_attempts);
    settings.max_panel_attempts = Json::ReadOr(json, "max_panel_attempts", settings.max_panel_attempts);
    settings.max_banner_attempts = Json::ReadOr(json, "max_banner_attempts", settings.max_banner_attempts);
}

void from_json(const nlohmann::json& json, AppConfigAdNetwork& network) {
    using platform::Json;
    network.ad_network_id = Json::ReadOr(json, "ad_network_id", network.ad_network_id);
    network.keyword = Json::ReadOr(json, "keyword", network.keyword);
    network.title = Json::ReadOr(json, "title", network.title);
    // Unlike the fields above, the settings are read over a fresh default record and replace what
    // was there. A network without a "settings" object therefore ends up with enabled false, empty
    // keys and no attempt limits.
    network.settings = ReadRecord<AppConfigAdNetworkSettings>(json, "settings");
}

}  // namespace Plumora
