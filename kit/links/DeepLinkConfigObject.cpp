/*
 * Turns the authored JSON configuration into link entries that can be compared with an incoming
 * link. Loading fetches the text asset and hands it to the parser, which fills a default-built
 * object key by key. A missing asset, a malformed text and a value of the wrong type all end in
 * one logged error and an empty result, so a caller gets no half-read configuration.
 */
#include "kit/links/DeepLinkConfigObject.h"

#include "engine/core/Resources.h"
#include "platform/codec/Json.h"
#include "platform/Log.h"

namespace Plumora::DeepLinking {
namespace {

template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
    auto it = json.find(key);
    if (it == json.end()) return;
    // A value of another type, such as 1 for a bool, throws here, and the catch in FromJson then
    // rejects the whole text.
    field = it->get<T>();
}

DeepLinkData ReadLink(const nlohmann::json& json) {
    DeepLinkData link;
    Read(json, "enabled", link.enabled);
    Read(json, "scheme", link.scheme);
    Read(json, "authority", link.authority);
    Read(json, "route", link.route);
    return link;
}

}  // namespace

// Inner slashes stay: "//shop/item/" becomes "shop/item", and "/" becomes empty.
std::string TrimSlashes(std::string_view text) {
    while (!text.empty() && text.front() == '/') text.remove_prefix(1);
    while (!text.empty() && text.back() == '/') text.remove_suffix(1);
    return std::string(text);
}

bool DeepLinkData::Matches(const platform::Uri& uri) const {
    // Scheme and authority are compared case-sensitively; an empty route matches a link whose path
    // is "/".
    return scheme == uri.scheme && authority == uri.host && TrimSlashes(route) == TrimSlashes(uri.path);
}

std::optional<DeepLinkConfigObject> DeepLinkConfigObject::FromJson(std::string_view text, std::string_view source) {
    auto parsed = platform::Json::Parse(text);
    std::string failure;
    // Checked first because find on an array or number reports every key as missing, which would
    // pass for an all-default configuration.
    if (parsed && parsed.value().is_object()) {
        try {
            const nlohmann::json& json = parsed.value();
            DeepLinkConfigObject config;
            Read(json, "scheme", config.scheme);
            Read(json, "authority", config.authority);
            if (auto it = json.find("platform_deep_link_data"); it != json.end()) {
                // Throws when the value is not an array; an item that is not an object has no keys
                // to find and becomes a disabled entry.
                for (const nlohmann::json& item : it->get<std::vector<nlohmann::json>>()) {
                    PlatformDeepLinkData data;
                    Read(item, "enabled", data.enabled);
                    Read(item, "platform", data.platform);
                    if (auto links = item.find("deep_links"); links != item.end())
                        for (const nlohmann::json& link : links->get<std::vector<nlohmann::json>>())
                            data.deep_links.push_back(ReadLink(link));
                    config.platform_deep_link_data.push_back(std::move(data));
                }
            }
            return config;
        } catch (const nlohmann::json::exception& error) {
            failure = error.what();
        }
    } else {
        failure = parsed ? "not an object" : parsed.error().message;
    }
    platform::Log::Error("[DeepLinking] Error! The deep-link configuration \"" + std::string(source) +
                         "\" cannot be read: " + failure);
    return std::nullopt;
}

std::optional<DeepLinkConfigObject> DeepLinkConfigObject::Load() {
    auto asset = engine::Resources::Load<engine::TextAsset>(RESOURCE_PATH);
    if (!asset) {
        platform::Log::Error(std::string("[DeepLinking] Error! The deep-link configuration \"") + RESOURCE_PATH +
                             "\" is missing; no link is accepted");
        return std::nullopt;
    }
    return FromJson(asset->text, RESOURCE_PATH);
}

}  // namespace Plumora::DeepLinking
