/*
 * Loads the kit's settings from a JSON content file and caches them for the process behind a
 * mutex. Current loads on first use, and Reload replaces the cached set. Problems in the file are
 * logged and never stop the load: the fields concerned keep their defaults, so callers get a
 * complete set.
 */
#include "foundation/common/KitSettings.h"

#include <mutex>
#include <optional>

#include "engine/core/Resources.h"
#include "engine/core/Service.h"
#include "platform/codec/Json.h"
#include "platform/Log.h"

namespace Plumora {
namespace {

std::mutex settingsMutex;
// Empty until the first load and after ResetForTests; read and written only under settingsMutex.
std::optional<KitSettings> loaded;

KitSettings LoadFromResources() {
    auto asset = engine::Resources::Load<engine::TextAsset>(KitSettings::RESOURCE_PATH);
    if (!asset) {
        platform::Log::Error(std::string("KitSettings: the content file \"") + KitSettings::RESOURCE_PATH +
                             "\" is missing; using the defaults");
        // Reload caches these defaults like any other result, so Current does not look for the
        // file again until a Reload or a reset.
        return {};
    }
    return KitSettings::FromJson(asset->text, KitSettings::RESOURCE_PATH);
}

/// Copies a text value into `field` when the key is present; any other value is an error and keeps the default.
void ReadText(const nlohmann::json& json, const char* key, std::string& field, std::string_view source) {
    auto it = json.find(key);
    if (it == json.end()) return;
    // A missing key is silent, but a JSON null counts as present and is not a text, so it logs the
    // error.
    if (it->is_string())
        field = it->get<std::string>();
    else
        platform::Log::Error("KitSettings: \"" + std::string(source) + "\": \"" + key +
                             "\" must be a text; using the default");
}

/// Copies a true/false value into `field` when the key is present; any other value is an error and keeps the default.
void ReadFlag(const nlohmann::json& json, const char* key, bool& field, std::string_view source) {
    auto it = json.find(key);
    if (it == json.end()) return;
    if (it->is_boolean())
        field = it->get<bool>();
    else
        platform::Log::Error("KitSettings: \"" + std::string(source) + "\": \"" + key +
                             "\" must be true or false; using the default");
}

}  // namespace

// Parses without touching the cache. Each key stands alone: with "test_ads": "yes" that flag logs
// an error and keeps its default, while the other keys are still read.
KitSettings KitSettings::FromJson(std::string_view text, std::string_view source) {
    KitSettings settings;
    auto parsed = platform::Json::Parse(text);
    // The order matters: value() is read only after a successful parse. A text such as [] parses
    // but is no object, so it is reported as "another shape".
    if (!parsed || !parsed.value().is_object()) {
        platform::Log::Error("KitSettings: \"" + std::string(source) + "\" is not a JSON object (" +
                             (parsed ? std::string("another shape") : parsed.error().message) + "); using the defaults");
        return settings;
    }
    const nlohmann::json& json = parsed.value();
    if (auto it = json.find("event_service_base_url"); it != json.end()) {
        if (it->is_string())
            settings.event_service_base_url = it->get<std::string>();
        else
            platform::Log::Error("KitSettings: \"" + std::string(source) +
                                 "\": \"event_service_base_url\" must be a text; using the default");
    }
    ReadText(json, "config_url_1", settings.config_url_1, source);
    ReadText(json, "config_url_2", settings.config_url_2, source);
    ReadText(json, "production_app_id", settings.production_app_id, source);
    ReadText(json, "bundle_id_sister_label", settings.bundle_id_sister_label, source);
    ReadText(json, "bundle_id_partner", settings.bundle_id_partner, source);
    ReadText(json, "cloud_project_id", settings.cloud_project_id, source);
    ReadText(json, "measurement_base_url", settings.measurement_base_url, source);
    ReadText(json, "in_house_event_log_base_url", settings.in_house_event_log_base_url, source);
    ReadFlag(json, "test_ads", settings.test_ads, source);
    ReadText(json, "snapshot_server_url", settings.snapshot_server_url, source);
    return settings;
}

// Returns a copy, so a caller's settings do not change when another thread reloads.
KitSettings KitSettings::Current() {
    {
        // This block releases the lock before Reload, which takes the same non-recursive mutex and
        // would otherwise deadlock.
        std::lock_guard lock(settingsMutex);
        if (loaded) return *loaded;
    }
    Reload();
    std::lock_guard lock(settingsMutex);
    return *loaded;
}

// The file is read before locking, so other threads can still get the previous settings meanwhile.
// The whole set is replaced: a key no longer in the file goes back to its default.
void KitSettings::Reload() {
    KitSettings settings = LoadFromResources();
    std::lock_guard lock(settingsMutex);
    loaded = std::move(settings);
}

void KitSettings::ResetForTests() {
    std::lock_guard lock(settingsMutex);
    loaded.reset();
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&KitSettings::ResetForTests), true);

}  // namespace Plumora
