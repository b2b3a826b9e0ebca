#pragma once
#include <nlohmann/json_fwd.hpp>

class Armchair;
class IHouseItemTemplates;
class SceneLayout;

/// The rocking armchair of a House layout section: {"room", "position", "scale", "sleepSlots",
/// "swingSlots", "swingSound": {"name"}, "actions": {"ActivateSleep", "ActivateSwing"}}.
Armchair* BuildArmchair(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house);
