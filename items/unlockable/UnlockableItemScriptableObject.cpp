/*
 * Reads one catalogue record from JSON and resolves its template by name at the moment it is asked
 * for, so a record can be loaded before its template is registered.
 */
#include "items/unlockable/UnlockableItemScriptableObject.h"

#include "foundation/common/ResourcesHelper.h"

namespace {

// A missing key gives the fallback, but a key that is present with the wrong shape throws, so a
// typing error is not mistaken for a default.
engine::Vec3 ReadVector(const nlohmann::json& json, const char* key, engine::Vec3 fallback) {
    auto found = json.find(key);
    if (found == json.end()) return fallback;
    if (!found->is_array() || found->size() != 3)
        throw nlohmann::json::type_error::create(302, std::string("\"") + key + "\" must be [x, y, z]", &json);
    return {(*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>()};
}

}  // namespace

std::shared_ptr<engine::Template> UnlockableItemScriptableObject::UnlockableItemTemplate() const {
    return ResourcesHelper::GetUnlockableItem(templateName);
}

void from_json(const nlohmann::json& json, UnlockableItemScriptableObject& item) {
    item.pos = ReadVector(json, "pos", {});
    item.rot = ReadVector(json, "rot", {});
    item.scale = ReadVector(json, "scale", {1, 1, 1});
    // A missing required key throws here and leaves the record partly filled.
    item.activeAfterStorytime.name = json.at("activeAfterStorytime").get<std::string>();
    item.inactiveAfterStorytime.name = json.value("inactiveAfterStorytime", std::string());
    item.root = json.value("root", std::string());
    item.templateName = json.at("templateName").get<std::string>();
}
