#pragma once
#include <nlohmann/json_fwd.hpp>

class IHouseItemTemplates;
class SceneLayout;

/// Builds the furniture and toys creatures use on their own from their sections of the House
/// layout ("bearToy", ...): each in its room, with its places, actions and art. A missing section
/// builds nothing.
void BuildFurniture(const SceneLayout& layout, const nlohmann::json& root, IHouseItemTemplates* house);
