#pragma once
#include <nlohmann/json_fwd.hpp>

class SceneLayout;

/// Builds the "unlockableItems" section: registers each listed template under "Unlockable Items/"
/// (a picture of its art), loads the catalogue, and makes the manager that places the objects.
void BuildUnlockableItems(const SceneLayout& layout, const nlohmann::json& root);
