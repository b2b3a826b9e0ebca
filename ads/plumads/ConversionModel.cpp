/*
 * Converts a conversion model between JSON text and its struct. Reading is lenient about missing
 * or null fields, which keep their empty defaults, but strict about kinds: one wrong kind, even in
 * a single level, rejects the whole model.
 */
#include "ads/plumads/ConversionModel.h"

#include <nlohmann/json.hpp>

namespace Plumora {
namespace {

/// The text at `key`, empty when absent; false when present with another kind.
bool ReadText(const nlohmann::json& object, const char* key, std::string& field) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    field = it->get<std::string>();
    return true;
}

}  // namespace

std::optional<ConversionModel> ConversionModel::FromJson(std::string_view text) {
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // turns into an empty result.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    ConversionModel model;
    if (!ReadText(json, "name", model.name) || !ReadText(json, "keyword", model.keyword) ||
        !ReadText(json, "ad_type", model.ad_type))
        return std::nullopt;
    if (auto levels = json.find("levels"); levels != json.end() && !levels->is_null()) {
        if (!levels->is_array()) return std::nullopt;
        for (const nlohmann::json& entry : *levels) {
            if (!entry.is_object()) return std::nullopt;
            ConversionLevel level;
            if (!ReadText(entry, "keyword", level.keyword) || !ReadText(entry, "link", level.link)) return std::nullopt;
            model.levels.push_back(std::move(level));
        }
    }
    return model;
}

std::string ConversionModel::ToString() const {
    // The ordered variant prints keys in the order they are added; the plain json type would sort
    // them by name.
    nlohmann::ordered_json json;
    json["name"] = name;
    json["keyword"] = keyword;
    json["ad_type"] = ad_type;
    // Set up as an array first, so a model without levels prints [] and not null.
    json["levels"] = nlohmann::ordered_json::array();
    for (const ConversionLevel& level : levels) json["levels"].push_back({{"keyword", level.keyword}, {"link", level.link}});
    return json.dump(4);
}

}  // namespace Plumora
