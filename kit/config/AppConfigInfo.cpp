/*
 * Fills the record describing the app and the player from the "info" object, all of it kept as
 * text.
 */
#include "kit/config/AppConfigInfo.h"

#include "platform/codec/Json.h"

namespace Plumora {

// Fields are read over the record passed in: one already holding country "DE" keeps it when the
// document names none.
void from_json(const nlohmann::json& json, AppConfigInfo& info) {
    using platform::Json;
    info.bundle_id = Json::ReadOr(json, "bundle_id", info.bundle_id);
    info.title = Json::ReadOr(json, "title", info.title);
    info.updated = Json::ReadOr(json, "updated", info.updated);
    info.updated_readable = Json::ReadOr(json, "updated_readable", info.updated_readable);
    info.production_app_id = Json::ReadOr(json, "production_app_id", info.production_app_id);
    info.app_version = Json::ReadOr(json, "app_version", info.app_version);
    info.platform = Json::ReadOr(json, "platform", info.platform);
    info.country = Json::ReadOr(json, "country", info.country);
}

}  // namespace Plumora
