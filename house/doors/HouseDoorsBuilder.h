#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class SceneLayout;

/// The canvas of the house's door art, in pixels (100 to a world unit).
inline constexpr engine::Vec2 HOUSE_DOOR_ART_SIZE{200, 320};

/// Builds the house's doors from the layout: "doors" (opened and closed by stories, found by name)
/// and "minigameDoors" (each starts a minigame once its story has been played).
void BuildHouseDoors(const SceneLayout& layout, const nlohmann::json& root);

/// A section of the house's doors that a folder above the house builds: the minigame frame
/// registers "minigameDoors" by name with a static registrar, as scene files' component types are.
class HouseDoorSection {
public:
    virtual ~HouseDoorSection() = default;
    /// Builds the section's doors from its layout entry (whatever its shape; it reports faults).
    virtual void Build(const SceneLayout& layout, const nlohmann::json& section) = 0;
};

engine::TypeRegistry<HouseDoorSection>& HouseDoorSections();
