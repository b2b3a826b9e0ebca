#pragma once
#include <nlohmann/json_fwd.hpp>

class Bookshelf;
class IHouseItemTemplates;
class SceneLayout;

/// The bookshelf of a House layout section: {"itemTag", "room", "position", "scale", "slot": {place},
/// "sounds": {"jump", "land1", "land2", "cleaning", "swinging"}, "voices": [sound...],
/// "actions": {"ActivateHanging", "ActivateDusting"}}.
Bookshelf* BuildBookshelf(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house);
