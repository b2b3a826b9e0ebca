#pragma once
#include <nlohmann/json_fwd.hpp>

class BabyGym;
class IHouseItemTemplates;
class SceneLayout;

/// The baby gym of a House layout section: {"itemTag", "room", "position", "scale",
/// "kidSlots": [place...], "adultSlots": [place...] (one each per place), "sounds": {"adult",
/// "baby1".."baby4"}, "actions": {"ActivateKidInteraction", "ActivateAdultInteraction"}}.
BabyGym* BuildBabyGym(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house);
