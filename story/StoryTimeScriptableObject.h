#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "story/StoryTimePrice.h"
#include "story/StoryTimePriceRequirement.h"
#include "story/StoryTimeRequirement.h"

/// One story's definition; its name is its story key.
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
