#pragma once
#include <optional>
#include <string>
#include <vector>

#include "foundation/currency/StoryTimePriceRequirement.h"

/// What the currency manager asks of story time, which stands above it, to pay back a story that
/// did not end: the story's price as its catalogue lists it. The house's story manager answers
/// while it lives; without it no story is known.
class IStoryPrices {
public:
    virtual ~IStoryPrices() = default;
    /// The story's price entries in authored order; none when the story catalogue lacks the story.
    virtual std::optional<std::vector<StoryTimePriceRequirement>> StoryPrice(const std::string& storyKey) const = 0;
};
