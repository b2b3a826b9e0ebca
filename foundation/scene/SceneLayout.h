#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/curve/AnimationCurve.h"
#include "engine/core/Math.h"
#include "foundation/sound/SoundItem.h"

/// A scene's authored layout, content/scenes/<name>.json, read when the scene is built. The
/// reads take a section (a JSON object of the file) and a key; a missing or ill-typed value is
/// logged as an error naming the file and the key's path, and the read gives none, so the
/// builder can skip what it cannot build instead of building it wrong.
class SceneLayout {
public:
    /// Resource folder of the layouts.
    static constexpr const char* RESOURCE_FOLDER = "scenes/";

    /// The layout of the scene, or none (logged) when its file is missing or not a JSON object.
    static std::optional<SceneLayout> Load(const std::string& sceneName);
    /// A layout from a parsed document; `source` names it in errors.
    SceneLayout(nlohmann::json document, std::string source);

    /// The whole document.
    const nlohmann::json& root() const { return document_; }
    /// The file it came from, as errors name it.
    const std::string& source() const { return source_; }
    /// How many errors its reads have logged.
    int errorCount() const { return errors_; }

    /// The object at `key` of `section`; with `required`, a missing one is an error.
    const nlohmann::json* Section(const nlohmann::json& section, const std::string& key, bool required = true) const;
    /// Typed values; a missing key gives `fallback` without an error, a present one of the wrong
    /// type gives none with an error.
    std::optional<float> Number(const nlohmann::json& section, const std::string& key, float fallback) const;
    std::optional<bool> Flag(const nlohmann::json& section, const std::string& key, bool fallback) const;
    std::optional<std::string> Text(const nlohmann::json& section, const std::string& key,
                                    const std::string& fallback) const;
    /// [x, y].
    std::optional<engine::Vec2> Vector2(const nlohmann::json& section, const std::string& key,
                                        engine::Vec2 fallback) const;
    /// [x, y, z].
    std::optional<engine::Vec3> Vector3(const nlohmann::json& section, const std::string& key,
                                        engine::Vec3 fallback) const;
    /// [r, g, b] or [r, g, b, a], each 0..1.
    std::optional<engine::Color> Colour(const nlohmann::json& section, const std::string& key,
                                        engine::Color fallback) const;
    /// A list of keys {"time", "value", "inTangent", "outTangent"} (tangents default to 0).
    std::optional<engine::AnimationCurve> Curve(const nlohmann::json& section, const std::string& key,
                                                const engine::AnimationCurve& fallback) const;

    /// A sound {"name": key, "group": "<mixer>/<group>"}; an absent key is the empty sound.
    std::optional<SoundItem> Sound(const nlohmann::json& section, const std::string& key) const;

    /// Logs an error about `key` of this layout.
    void Error(const std::string& key, const std::string& problem) const;

private:
    std::optional<std::vector<float>> Numbers(const nlohmann::json& section, const std::string& key, size_t minCount,
                                              size_t maxCount) const;

    nlohmann::json document_;
    std::string source_;
    mutable int errors_ = 0;
};
