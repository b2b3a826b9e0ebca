#pragma once
#include <nlohmann/json_fwd.hpp>

class IHouseItemTemplates;
class NurseryPlant;
class SceneLayout;

/// The nursery plant of a House layout section: {"itemTag", "room", "position", "scale",
/// "wateringSlots", "actions": {"ActivateWatering"}}; the story's watering is bound beside it.
NurseryPlant* BuildNurseryPlant(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house);
