#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "creatures/registry/AnimalManager.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
class SkeletonData;
}  // namespace engine

/// The authored set-up of each body kind (four-legged, bird, egg): which animations every
/// animation controller draws from, the speeds, the eyes, the bubble and the stage scales.
/// It builds creature objects: skeleton in the creature's stage skin, controllers, eyes and
/// bubble; the stage behaviour is added by whoever spawns it.
///
/// File content/creatures/rigs.json: {"rigs": {"fourlegged": {"skeleton", "idle", "scale",
/// "walk", "look", "emotion", "jump", "sleep", "eating", "dialog", "eyes", "bubble"}, ...}}.
/// A list entry is an animation name or {"asset", "weight", "sounds"}. Every name is checked
/// against the rig's skeleton when the file loads; a missing one is an error naming the file,
/// the rig and the list.
class CreatureRig {
public:
    static constexpr const char* DEFAULT_PATH = "creatures/rigs";

    /// The rigs file (loaded and checked on first use).
    static const CreatureRig* Get();
    /// A rig file read from text; errors name `source`.
    static std::unique_ptr<CreatureRig> FromJson(const std::string& text, const std::string& source);
    static void ResetForTests();

    /// The rig name of a creature at a stage: "egg" for eggs, else "bird" or "fourlegged".
    static std::string RigName(const std::string& animalKey, AnimalManager::AnimalStage stage);
    /// A creature object at `position`: the catalogue's skeleton (the rig's own when the
    /// catalogue's is missing, logged), the stage skin, the controllers of the rig, its idle loop.
    engine::GameObject* Build(const std::string& animalKey, AnimalManager::AnimalStage stage, engine::Vec3 position,
                              engine::Transform* parent = nullptr) const;

    const std::vector<std::string>& loadErrors() const { return errors_; }

private:
    void Check(const std::string& rigName, const nlohmann::json& rig);
    void Report(const std::string& message);

    std::string source_;
    nlohmann::json rigs_;
    std::vector<std::string> errors_;
};
