#pragma once
#include <nlohmann/json_fwd.hpp>

class Ballpit;
class IHouseItemTemplates;
class SceneLayout;

/// The ball pit of a House layout section: {"itemTag", "room", "position", "scale", "ballCount",
/// "ballArt": [art...], "slots": [place...], "actions": {"ActivateBallpit"}}. The balls are bodies of
/// their own inside the pit's walls; a sphere on the bouncing creature pushes them about.
Ballpit* BuildBallpit(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house);
