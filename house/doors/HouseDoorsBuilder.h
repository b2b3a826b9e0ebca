#pragma once
#include <nlohmann/json_fwd.hpp>

class SceneLayout;

/// Builds the house's doors from the layout: "doors" (opened and closed by stories, found by name)
/// and "minigameDoors" (each starts a minigame once its story has been played).
void BuildHouseDoors(const SceneLayout& layout, const nlohmann::json& root);
