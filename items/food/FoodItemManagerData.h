#pragma once
#include <string>
#include <vector>

#include "foundation/catalogue/KeyedCatalogue.h"
#include "items/food/FoodItemData.h"

template <>
inline bool ReadCatalogueValue<FoodItemData>(const nlohmann::json& json, FoodItemData& value, std::string& error) {
    try {
        from_json(json, value);
        return true;
    } catch (const std::exception& exception) {
        error = exception.what();
        value = FoodItemData{};
        return false;
    }
}

/// The food catalogue: by food key (the name of its picture), the picture and who may eat it.
class FoodItemManagerData : public KeyedCatalogue<FoodItemManagerData, FoodItemData> {
public:
    static constexpr const char* DEFAULT_PATH = "catalogues/food";

    const std::vector<Entry>& foodItemDict() const { return entries(); }
    /// The keys of every food kids may eat, in catalogue order.
    static std::vector<std::string> KidFoodKeys();
    std::string DuplicateMessage() const override { return "Can't have multiple of the same manager!"; }
};
