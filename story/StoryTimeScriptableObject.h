#pragma once
#include <string>
#include <vector>

#include "story/StoryTimePriceRequirement.h"

/// One story's definition; its name is its story key.
struct StoryTimeScriptableObject {
    /// The story key.
    std::string name;
    /// What opening the story costs, in authored order.
    std::vector<StoryTimePriceRequirement> price;
};
