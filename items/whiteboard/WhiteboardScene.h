#pragma once
#include <nlohmann/json_fwd.hpp>

class IHouseItemTemplates;
class SceneLayout;
class Whiteboard;

/// The section "whiteboard" of the House layout: position, scale, "slots" (places with a
/// "doodleOffset"), "drawings" (per picture a list of parts, per part a list of variants
/// {"art", "size", "offset"}), "doodles" ({"art", "size", "offset"}), "sounds" and "actions".
Whiteboard* BuildWhiteboard(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house);
