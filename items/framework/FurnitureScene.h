#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "foundation/scene/SceneLayout.h"
#include "items/framework/SleepSlot.h"
#include "items/framework/Slot.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine
class IHouseItemTemplates;
class ItemBase;
class ObjectOfInterest;

/// What the builders of the house's furniture share. A furniture section of the House layout reads
///   {"itemTag", "room", "position": [x, y, z], <slot lists>, "actions": {entry method: action}}
/// with each place {"offset": [x, y, z], "bone", "animation", "jumpIn", "dropIn",
/// "endSpeechBubble", and for sleep places "kid", "adult", "birdOnly"} and each action
/// {"baseScore", "weightDistance", "pathingOffset", "moveToObjectOnStart", "needs": {need: change}}.
namespace furniturescene {

/// An object at the section's position, inside its room of the house when the section names one.
engine::GameObject* Place(const SceneLayout& layout, const nlohmann::json& section, const std::string& name,
                          IHouseItemTemplates* house);
/// A picture of vector art on the object (or a child), pivot at its bottom middle unless given.
engine::SpriteRenderer* AddPicture(engine::GameObject* object, const std::string& art, engine::Vec2 size, int order,
                                   engine::Vec2 pivot = {0.5f, 0.0f});
/// The item's 2D outline: the AI's surrounding query and a drop's point query find it by this.
void AddOutline(engine::GameObject* object, engine::Vec2 size, engine::Vec2 offset);
/// The creature action of one entry method, from "actions" of the section, with the given
/// defaults where the section is silent. Made on the item's object.
ObjectOfInterest* AddAction(const SceneLayout& layout, const nlohmann::json& section, ItemBase* item,
                            const std::string& method, int defaultScore, std::vector<std::pair<std::string, int>> defaultNeeds,
                            bool walks = true);

/// An animator graph in which the trigger "Click" plays one "Bounce" of `seconds` that ends with
/// the animation event `endEvent`.
nlohmann::json BounceGraph(const std::string& endEvent, float seconds = 0.5f);

void ReadSlot(const SceneLayout& layout, const nlohmann::json& entry, Slot& slot);
void ReadSleepSlot(const SceneLayout& layout, const nlohmann::json& entry, SleepSlot& slot);
template <class SlotType>
std::vector<SlotType> ReadSlots(const SceneLayout& layout, const nlohmann::json& section, const char* key) {
    std::vector<SlotType> slots;
    auto list = section.find(key);
    if (list == section.end()) return slots;
    if (!list->is_array()) {
        layout.Error(key, "must be a list of places");
        return slots;
    }
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) {
            layout.Error(key, "a place must be an object; left out");
            continue;
        }
        SlotType slot;
        slot.ID = static_cast<int>(slots.size());
        if constexpr (std::is_base_of_v<SleepSlot, SlotType>)
            ReadSleepSlot(layout, entry, slot);
        else
            ReadSlot(layout, entry, slot);
        slots.push_back(slot);
    }
    return slots;
}

}  // namespace furniturescene
