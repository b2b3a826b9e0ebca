#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "story/StoryTimeItem.h"

namespace engine {
struct Template;
}

/// One object of the house that a story brings in or takes away.
struct UnlockableItemScriptableObject {
    /// World position, and rotation as Euler angles in degrees.
    engine::Vec3 pos;
    engine::Vec3 rot;
    /// Carried with the record; the object keeps its template's scale.
    engine::Vec3 scale{1, 1, 1};
    /// The story after which the object is gone for good (empty name: never).
    StoryTimeItem inactiveAfterStorytime;
    /// The story after which the object is shown; "START" means from the first visit.
    StoryTimeItem activeAfterStorytime;
    /// Path of the parent in the scene ("Top/Child/..."); empty for the manager's default parent.
    std::string root;
    /// Template under "Unlockable Items/".
    std::string templateName;

    /// The object template, or nullptr when "Unlockable Items/<templateName>" does not exist.
    std::shared_ptr<engine::Template> UnlockableItemTemplate() const;
};

/// {"pos": [x, y, z], "rot": [x, y, z], "scale": [x, y, z], "activeAfterStorytime": story key,
/// "inactiveAfterStorytime": story key, "root": "A/B", "templateName": name}; "templateName" and
/// "activeAfterStorytime" are required, the rest default to zero, one, or empty.
void from_json(const nlohmann::json& json, UnlockableItemScriptableObject& item);
