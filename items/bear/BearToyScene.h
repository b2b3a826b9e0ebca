#pragma once
#include <nlohmann/json_fwd.hpp>

class BearToy;
class IHouseItemTemplates;
class SceneLayout;

/// The bear of a House layout section: {"room", "position", "scale", "sleepMultiplier",
/// "sleepSlots": [...], "pokeSlots": [...], "actions": {"ActivateSleep", "ActivatePoke"}}.
BearToy* BuildBearToy(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house);
