/*
 * Reads each crafted-item price from its text and matches it with the items chosen for the story.
 * RequiredDrawings and Settle share the same reading, so a price counted as a drawing also takes
 * up a position in `ids`. Prices of other types are skipped by both.
 */
#include "story/StoryPriceSettlement.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/WholeNumber.h"
#include "platform/Log.h"
#include "story/IStoryRunWorld.h"

namespace {

// The same kind numbers that IStoryRunWorld::FreeCraftedItemsCount takes.
constexpr int kDrawing = 0, kHat = 1;

struct CraftedPrice {
    /// A bare value that is no number: a drawing that only moves the position on.
    bool bare = false;
    int kind = kDrawing;
    bool deleteAfter = false;
};

/// The price's reading, or none for a malformed long form (logged).
std::optional<CraftedPrice> Read(const std::string& value) {
    // Tried first, so "1" is a hat that is not deleted, while a text such as "abc" falls through
    // to the bare form.
    if (auto kind = engine::ParseWholeNumber(value)) return CraftedPrice{false, *kind, false};
    if (value.find('|') == std::string::npos) return CraftedPrice{true, kDrawing, false};
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        std::size_t bar = value.find('|', start);
        parts.push_back(value.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::string flag = parts.size() >= 3 ? parts[2] : "";
    std::transform(flag.begin(), flag.end(), flag.begin(), [](unsigned char c) { return std::tolower(c); });
    // "1|5|True" gives a hat to delete, as the flag's case is ignored; "1|5" lacks the flag and is
    // rejected. The template part is not checked here.
    auto kind = parts.size() >= 3 ? engine::ParseWholeNumber(parts[0]) : std::nullopt;
    if (!kind || (flag != "true" && flag != "false")) {
        platform::Log::Error("StoryTime: the crafted-item price \"" + value +
                             "\" is not kind|template|deleteAfter; it consumes nothing");
        return std::nullopt;
    }
    return CraftedPrice{false, *kind, flag == "true"};
}

}  // namespace

int StoryPriceSettlement::RequiredDrawings(const std::vector<StoryTimePriceRequirement>& prices) {
    int count = 0;
    for (const StoryTimePriceRequirement& price : prices) {
        if (price.type != StoryTimePriceRequirementType::CraftedItem) continue;
        auto read = Read(price.value);
        if (read && read->kind == kDrawing) ++count;
    }
    return count;
}

void StoryPriceSettlement::Settle(const std::vector<StoryTimePriceRequirement>& prices, const std::vector<int>& ids,
                                  IStoryRunWorld& world) {
    // Position in `ids`. For prices "0", "1|3|true", "abc", "1" and ids 7, 8, 9, 10: 7 is left
    // alone, 8 is deleted, 9 is passed over, and 10 is taken off if it is a hat.
    std::size_t k = 0;
    for (const StoryTimePriceRequirement& price : prices) {
        if (price.type != StoryTimePriceRequirementType::CraftedItem) continue;
        auto read = Read(price.value);
        // A malformed price or an unknown kind does not advance `k`, so later prices keep their
        // items.
        if (!read) continue;
        if (read->bare) {
            ++k;
            continue;
        }
        if (read->kind != kHat && read->kind != kDrawing) continue;
        if (k < ids.size()) {
            const int id = ids[k];
            if (read->deleteAfter)
                world.DeleteCraftedItem(id);
            else if (read->kind == kHat && world.IsHat(id))
                world.TakeOffHat(id);
        }
        ++k;
    }
}
