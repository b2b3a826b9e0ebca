/*
 * Splits the whole configuration document into its four parts; each is read independently, so a
 * missing or mistyped one leaves the others intact.
 */
#include "kit/config/AppConfigData.h"

#include "kit/config/AppConfigJson.h"

namespace Plumora {

void from_json(const nlohmann::json& json, AppConfigData& data) {
    data.info = ReadRecord<AppConfigInfo>(json, "info");
    data.ads = ReadRecordList<AppConfigLocation>(json, "ads");
    data.settings = ReadRecord<AppConfigSettings>(json, "settings");
    data.ad_networks = ReadRecordList<AppConfigAdNetwork>(json, "ad_networks");
}

}  // namespace Plumora
