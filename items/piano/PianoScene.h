#pragma once
#include <nlohmann/json_fwd.hpp>

class IHouseItemTemplates;
class Piano;
class SceneLayout;

/// The piano of a House layout section: {"itemTag", "room", "position", "scale", "slot": {place},
/// "tune": {"name"}, "actions": {"ActivatePiano"}}; a stool stands at the slot.
Piano* BuildPiano(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house);
