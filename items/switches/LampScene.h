#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine
class IHouseItemTemplates;
class Lamp;
class HouseWindow;
class SceneLayout;

/// Makes the decoration on `object` a lamp, from its "switch" section: {"savedataSuffix",
/// "glow": art shown while on, "openSound", "closeSound", "actions": {"FlipLampSwitch"}}.
Lamp* BuildLampSwitch(const SceneLayout& layout, const nlohmann::json& section, engine::GameObject* object,
                      engine::SpriteRenderer* picture, engine::Vec2 size);
/// A window of the "windows" list: {"itemTag", "room", "position", "savedataSuffix", "art", "openArt",
/// "size", "actions": {"FlipLampSwitch"}}: the open picture shows over the closed one while open.
HouseWindow* BuildHouseWindow(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house);
