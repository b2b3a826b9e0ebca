#pragma once
#include <string>

/// What a story's price entry asks for.
enum class StoryTimePriceRequirementType { Currency = 0, CraftedItem = 1, Ad = 2 };

/// One entry of a story's price: its kind and its value text (for Currency: a currency key, "/"
/// and a whole amount).
struct StoryTimePriceRequirement {
    StoryTimePriceRequirementType type = StoryTimePriceRequirementType::Currency;
    std::string value;
};
