#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "foundation/currency/StoryTimePrice.h"
#include "foundation/currency/StoryTimePriceRequirement.h"
#include "screens/StoryTimeRequirement.h"

/// One story's definition; its name is its story key. It stands with the windows, below story
/// time (which keeps the catalogue of them), so that the story price window can show one.
struct StoryTimeScriptableObject {
    /// The story key.
    std::string name;
    /// The story's flow graph in the resource folder "Story Flows/".
    std::string flowAssetName;
    /// World position of the story's marker in the house.
    engine::Vec3 hintPos;
    /// World point around which the reward pickups drop.
    engine::Vec3 rewardPos;
    /// What unlocks the story, in authored order.
    std::vector<StoryTimeRequirement> requirements;
    /// What opening the story costs, in authored order.
    std::vector<StoryTimePriceRequirement> price;
    /// The currencies paid out when the story is finished.
    std::vector<StoryTimePrice> reward;
    /// Only live stories are listed, evaluated, marked or played.
    bool isLive = false;
};

/// Reads a story as the catalogue file writes it:
///   {"flowAssetName": "1_KitchenBreakfast", "hintPos": [x, y, z], "rewardPos": [x, y, z],
///    "requirements": [{"type": "Animal", "value": "2any"}, ...],
///    "price": [{"type": "Currency", "value": "reward/1"}, ...], "reward": ["reward/3", "star/1"],
///    "isLive": true}
/// Types are written by name (or number); a reward is a currency key, "/" and a whole amount.
/// A rewardPos left out or at (0, 0, 0) is the hintPos. Throws nlohmann::json errors (with the
/// field named) for anything else.
void from_json(const nlohmann::json& json, StoryTimeScriptableObject& story);
