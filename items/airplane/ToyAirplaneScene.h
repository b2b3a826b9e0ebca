#pragma once
#include <nlohmann/json_fwd.hpp>

class IHouseItemTemplates;
class SceneLayout;
class ToyAirplane;

/// The toy airplane of a House layout section: {"itemTag", "room", "position", "scale",
/// "rideSlots": [places], "actions": {"ActivateAirplane"}}. While it flies it lifts, bobs and
/// turns its propeller.
ToyAirplane* BuildToyAirplane(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house);
