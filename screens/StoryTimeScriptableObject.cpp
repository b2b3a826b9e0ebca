/*
 * Turns one story's JSON object into its definition and throws on input it cannot read. The
 * helpers each handle one shape: an enumeration, a position or a reward string. Lists are emptied
 * before they are filled, so reading into a used object does not add to its old entries. The
 * story's name is not read here and keeps whatever value it had.
 */
#include "screens/StoryTimeScriptableObject.h"

#include <charconv>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace {

/// An enumeration written by name or number.
template <class E>
E ReadType(const nlohmann::json& json, std::initializer_list<const char*> names, const char* what) {
    // The position in the name list is the enumerator's value, so the list must follow the
    // enumeration's order: "TimeOut" is third and gives 2. A number outside the list falls through
    // to the throw.
    if (json.is_number_integer()) {
        const auto n = json.get<long long>();
        if (n >= 0 && n < static_cast<long long>(names.size())) return static_cast<E>(n);
    } else if (json.is_string()) {
        int i = 0;
        for (const char* name : names) {
            if (json.get<std::string>() == name) return static_cast<E>(i);
            ++i;
        }
    }
    throw std::invalid_argument(std::string("unknown ") + what + " type " + json.dump());
}

engine::Vec3 ReadVec3(const nlohmann::json& json, const char* field) {
    auto found = json.find(field);
    if (found == json.end()) return {};
    if (!found->is_array() || found->size() != 3) throw std::invalid_argument(std::string(field) + " is not [x, y, z]");
    return {(*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>()};
}

// Splits at the first slash: "reward/3" gives the currency "reward" and the amount 3. The number
// must reach the end of the text, so "star/1x", "star/" and "/3" all throw.
StoryTimePrice ReadReward(const nlohmann::json& json) {
    const std::string text = json.get<std::string>();
    const auto slash = text.find('/');
    StoryTimePrice price;
    const char* first = text.data() + (slash == std::string::npos ? 0 : slash + 1);
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, price.amount);
    if (slash == std::string::npos || slash == 0 || ec != std::errc() || end != last)
        throw std::invalid_argument("the reward \"" + text + "\" is not currency/amount");
    price.currency = CurrencyItem(text.substr(0, slash));
    return price;
}

}  // namespace

void from_json(const nlohmann::json& json, StoryTimeScriptableObject& story) {
    story.flowAssetName = json.at("flowAssetName").get<std::string>();
    story.hintPos = ReadVec3(json, "hintPos");
    story.rewardPos = ReadVec3(json, "rewardPos");
    // Needs hintPos to be read already. A missing field reads as zero, so one test covers both
    // cases.
    if (story.rewardPos == engine::Vec3{}) story.rewardPos = story.hintPos;
    story.requirements.clear();
    for (const nlohmann::json& item : json.value("requirements", nlohmann::json::array()))
        story.requirements.push_back({ReadType<StoryTimeRequirementType>(
                                          item.at("type"), {"Animal", "StoryTime", "TimeOut", "Item"}, "requirement"),
                                      item.at("value").get<std::string>()});
    story.price.clear();
    for (const nlohmann::json& item : json.value("price", nlohmann::json::array()))
        story.price.push_back(
            {ReadType<StoryTimePriceRequirementType>(item.at("type"), {"Currency", "CraftedItem", "Ad"}, "price"),
             item.value("value", std::string())});
    story.reward.clear();
    for (const nlohmann::json& item : json.value("reward", nlohmann::json::array()))
        story.reward.push_back(ReadReward(item));
    story.isLive = json.value("isLive", false);
}
