#pragma once
#include <nlohmann/json_fwd.hpp>

class IHouseItemTemplates;
class SceneLayout;
class Stroller;

/// The stroller of a House layout section: {"itemTag", "room", "position", "scale",
/// "sleepSlots": [place...], "swingSlots": [place...], "actions": {"ActivateSleep", "ActivateSwing"}}.
Stroller* BuildStroller(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house);
