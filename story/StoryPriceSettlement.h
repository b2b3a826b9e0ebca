#pragma once
#include <vector>

#include "foundation/currency/StoryTimePriceRequirement.h"

class IStoryRunWorld;

/// The crafted-item side of a story's price: how many drawings the opening chooses, and what the
/// end of the story does with the chosen items (deletes them, or takes a hat off its wearer).
class StoryPriceSettlement {
public:
    /// The story's crafted-item prices that ask for a drawing (a bare value that is no number
    /// counts as one).
    static int RequiredDrawings(const std::vector<StoryTimePriceRequirement>& prices);
    /// Consumes the chosen items `ids` (in price order) for the crafted-item prices: the k-th
    /// drawing or hat price takes the k-th chosen item; a price with no chosen item consumes nothing.
    static void Settle(const std::vector<StoryTimePriceRequirement>& prices, const std::vector<int>& ids,
                       IStoryRunWorld& world);
};
