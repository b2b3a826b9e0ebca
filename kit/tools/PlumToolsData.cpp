/*
 * Reads the two JSON layers of a native message, the event and the answer inside its value, into
 * plain structs through one lenient field reader.
 */
#include "kit/tools/PlumToolsData.h"

#include "platform/codec/Json.h"

namespace Plumora::Tools::Utils {
namespace {

// A missing field and a non-text one both read as empty: {"value": 5} gives "", not "5".
std::string TextOf(const nlohmann::json& json, const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<PlumToolsEventData> PlumToolsEventData::FromJson(std::string_view text) {
    auto parsed = platform::Json::Parse(text);
    if (!parsed || !parsed.value().is_object()) return std::nullopt;
    // With {"key":"a","value":{"x":1}} the value is first empty, then becomes {"x":1} below, ready
    // for PlumToolsAsyncData::FromJson.
    PlumToolsEventData data{TextOf(parsed.value(), "key"), TextOf(parsed.value(), "value")};
    // An object value (instead of its text) is taken as its text.
    if (auto it = parsed.value().find("value"); it != parsed.value().end() && it->is_object()) data.value = it->dump();
    return data;
}

std::optional<PlumToolsAsyncData> PlumToolsAsyncData::FromJson(std::string_view text) {
    auto parsed = platform::Json::Parse(text);
    if (!parsed || !parsed.value().is_object()) return std::nullopt;
    const nlohmann::json& json = parsed.value();
    // The order follows the struct's declaration: operation, key, value.
    return PlumToolsAsyncData{TextOf(json, "operation"), TextOf(json, "key"), TextOf(json, "value")};
}

}  // namespace Plumora::Tools::Utils
