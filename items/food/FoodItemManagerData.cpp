/*
 * Gathers the keys of food kids may eat from the live catalogue; with none live the list is empty.
 */
#include "items/food/FoodItemManagerData.h"

std::vector<std::string> FoodItemManagerData::KidFoodKeys() {
    std::vector<std::string> keys;
    if (FoodItemManagerData* live = Instance())
        for (const Entry& entry : live->foodItemDict())
            if (entry.Value.edibleByKid && !entry.Key.empty()) keys.push_back(entry.Key);
    return keys;
}
