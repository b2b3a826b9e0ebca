/*
 * Loads a scene's JSON document and reads typed values out of it for the code that builds the
 * scene. Load refuses anything but a JSON object, and the readers then look keys up in the root or
 * in a section of it. They share one pattern: an absent key gives the fallback, a present value of
 * the wrong type is reported through Error and gives an empty result. Error also counts, so a
 * builder can ask afterwards whether its layout read without complaint. The vector and colour
 * readers go through Numbers, which expects its key to exist.
 */
#include "foundation/scene/SceneLayout.h"

#include "engine/core/Resources.h"
#include "platform/codec/Json.h"
#include "platform/Log.h"

std::optional<SceneLayout> SceneLayout::Load(const std::string& sceneName) {
    // The resource is looked up without its extension, which is added only for messages and the
    // source name: "House" loads "scenes/House" and is reported as "scenes/House.json".
    const std::string path = RESOURCE_FOLDER + sceneName;
    auto text = engine::Resources::Load<engine::TextAsset>(path);
    if (!text) {
        platform::Log::Error("Scene layout " + path + ".json is missing; scene \"" + sceneName + "\" is built without it");
        return std::nullopt;
    }
    auto parsed = platform::Json::Parse(text->text);
    if (!parsed) {
        platform::Log::Error("Scene layout " + path + ".json does not read: " + parsed.errorText());
        return std::nullopt;
    }
    // A list or a bare number is valid JSON too, but has no keys for the readers to look up.
    if (!parsed.value().is_object()) {
        platform::Log::Error("Scene layout " + path + ".json is not a JSON object");
        return std::nullopt;
    }
    return SceneLayout(std::move(parsed.value()), path + ".json");
}

SceneLayout::SceneLayout(nlohmann::json document, std::string source)
    : document_(std::move(document)), source_(std::move(source)) {}

// Const like the readers that call it, which is why the counter is mutable.
void SceneLayout::Error(const std::string& key, const std::string& problem) const {
    ++errors_;
    platform::Log::Error("Scene layout " + source_ + ": \"" + key + "\" " + problem);
}

// The result points into the section passed in and must not outlive the layout that holds it. Null
// stands for both an absent and an ill-typed section; only the log and errorCount() tell them
// apart.
const nlohmann::json* SceneLayout::Section(const nlohmann::json& section, const std::string& key, bool required) const {
    auto it = section.find(key);
    if (it == section.end()) {
        if (required) Error(key, "is missing");
        return nullptr;
    }
    if (!it->is_object()) {
        Error(key, "must be an object");
        return nullptr;
    }
    return &*it;
}

// Whole and fractional numbers both pass, so 5 reads as 5.0. An explicit null counts as present
// and is an error, not a request for the fallback.
std::optional<float> SceneLayout::Number(const nlohmann::json& section, const std::string& key, float fallback) const {
    auto it = section.find(key);
    if (it == section.end()) return fallback;
    if (!it->is_number()) {
        Error(key, "must be a number");
        return std::nullopt;
    }
    return it->get<float>();
}

std::optional<bool> SceneLayout::Flag(const nlohmann::json& section, const std::string& key, bool fallback) const {
    auto it = section.find(key);
    if (it == section.end()) return fallback;
    if (!it->is_boolean()) {
        Error(key, "must be true or false");
        return std::nullopt;
    }
    return it->get<bool>();
}

std::optional<std::string> SceneLayout::Text(const nlohmann::json& section, const std::string& key,
                                             const std::string& fallback) const {
    auto it = section.find(key);
    if (it == section.end()) return fallback;
    if (!it->is_string()) {
        Error(key, "must be a text");
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::optional<std::vector<float>> SceneLayout::Numbers(const nlohmann::json& section, const std::string& key,
                                                       size_t minCount, size_t maxCount) const {
    // `at` throws on an absent key, so callers test `contains` first and return their fallback
    // themselves.
    const nlohmann::json& value = section.at(key);
    bool ok = value.is_array() && value.size() >= minCount && value.size() <= maxCount;
    std::vector<float> numbers;
    if (ok)
        for (const auto& n : value) {
            // One bad element rejects the whole list; the numbers gathered so far are dropped.
            if (!n.is_number()) {
                ok = false;
                break;
            }
            numbers.push_back(n.get<float>());
        }
    if (!ok) {
        // Bounds 2 and 2 read "a list of 2 numbers", 3 and 4 read "a list of 3 or 4 numbers". The
        // wording fits only bounds that are equal or one apart.
        Error(key, "must be a list of " + std::to_string(minCount) +
                       (minCount == maxCount ? "" : " or " + std::to_string(maxCount)) + " numbers");
        return std::nullopt;
    }
    return numbers;
}

std::optional<engine::Vec2> SceneLayout::Vector2(const nlohmann::json& section, const std::string& key,
                                                 engine::Vec2 fallback) const {
    if (!section.contains(key)) return fallback;
    auto n = Numbers(section, key, 2, 2);
    if (!n) return std::nullopt;
    return engine::Vec2{(*n)[0], (*n)[1]};
}

std::optional<engine::Vec3> SceneLayout::Vector3(const nlohmann::json& section, const std::string& key,
                                                 engine::Vec3 fallback) const {
    if (!section.contains(key)) return fallback;
    auto n = Numbers(section, key, 3, 3);
    if (!n) return std::nullopt;
    return engine::Vec3{(*n)[0], (*n)[1], (*n)[2]};
}

std::optional<engine::Color> SceneLayout::Colour(const nlohmann::json& section, const std::string& key,
                                                 engine::Color fallback) const {
    if (!section.contains(key)) return fallback;
    auto n = Numbers(section, key, 3, 4);
    if (!n) return std::nullopt;
    // Three numbers mean an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
    return engine::Color{(*n)[0], (*n)[1], (*n)[2], n->size() == 4 ? (*n)[3] : 1.0f};
}

std::optional<engine::AnimationCurve> SceneLayout::Curve(const nlohmann::json& section, const std::string& key,
                                                         const engine::AnimationCurve& fallback) const {
    auto it = section.find(key);
    if (it == section.end()) return fallback;
    // An empty list is an error; only an absent key gives the fallback curve.
    if (!it->is_array() || it->empty()) {
        Error(key, "must be a list of curve keys");
        return std::nullopt;
    }
    engine::AnimationCurve curve;
    for (const auto& k : *it) {
        // The order matters: indexing a const JSON object with a key it lacks is undefined, so
        // `contains` has to come before each lookup.
        bool ok = k.is_object() && k.contains("time") && k["time"].is_number() && k.contains("value") &&
                  k["value"].is_number();
        // Tangents may be left out, but one that is present must be a number, because `value`
        // below throws on another type.
        for (const char* tangent : {"inTangent", "outTangent"})
            ok = ok && (!k.contains(tangent) || k[tangent].is_number());
        if (ok) {
            engine::Keyframe frame{k["time"].get<float>(), k["value"].get<float>(), k.value("inTangent", 0.0f),
                                   k.value("outTangent", 0.0f)};
            // A negative index means the curve did not take the key. With times 0, 0.5 and 0.5 the
            // third key is refused, and the whole curve with it.
            ok = curve.AddKey(frame) >= 0;
        }
        if (!ok) {
            Error(key, "holds a key that is not {\"time\", \"value\", \"inTangent\", \"outTangent\"} numbers at a new time");
            return std::nullopt;
        }
    }
    return curve;
}

std::optional<SoundItem> SceneLayout::Sound(const nlohmann::json& section, const std::string& key) const {
    auto it = section.find(key);
    if (it == section.end()) return SoundItem{};
    // Only the name is required and checked here; the group is left to from_json.
    if (!it->is_object() || !it->contains("name") || !(*it)["name"].is_string()) {
        Error(key, "must be a sound {\"name\": key, \"group\": \"<mixer>/<group>\"}");
        return std::nullopt;
    }
    SoundItem item;
    from_json(*it, item);
    return item;
}
