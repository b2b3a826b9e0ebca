/*
 * Fills the settings record: the two nested parts by hand, then the scalar keys through the list
 * macro from the header.
 */
#include "kit/config/AppConfigSettings.h"

#include "kit/config/AppConfigJson.h"
#include "platform/codec/Json.h"

namespace Plumora {

void from_json(const nlohmann::json& json, AppConfigSettings& settings) {
    settings.ad_priorities = ReadRecordList<AppConfigAdPriorities>(json, "ad_priorities");
    settings.ab_tests.reset();
    // Read by hand because ReadRecord would give a default record for an absent key, hiding that
    // there are no test definitions.
    if (auto it = json.find("ab_tests"); it != json.end() && it->is_object()) {
        AppConfigABTests tests;
        from_json(*it, tests);
        settings.ab_tests = std::move(tests);
    }
// #key turns the member name into the JSON key.
#define PLUMORA_APP_CONFIG_SETTINGS_READ_KEY(type, key, defaultValue) \
    settings.key = platform::Json::ReadOr<type>(json, #key, std::move(settings.key));
    PLUMORA_APP_CONFIG_SETTINGS(PLUMORA_APP_CONFIG_SETTINGS_READ_KEY)
#undef PLUMORA_APP_CONFIG_SETTINGS_READ_KEY
}

}  // namespace Plumora
