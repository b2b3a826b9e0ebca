#pragma once
#include <memory>
#include <optional>
#include <string>

#include "foundation/catalogue/CatalogueHolder.h"
#include "items/food/FoodItemManagerData.h"

/// Holds the food catalogue for the whole run.
class FoodItemManager : public CatalogueHolder<FoodItemManager, FoodItemManagerData> {};

/// A food named by its catalogue key (authored data refers to food this way). The picture is
/// looked up once; who may eat it is read from the live catalogue at every ask.
class FoodItem {
public:
    std::string name;

    FoodItem() = default;
    explicit FoodItem(std::string foodName) : name(std::move(foodName)) {}

    std::shared_ptr<engine::Sprite> Sprite();
    bool EdibleByKid();
    bool EdibleByAdult();

private:
    std::optional<std::shared_ptr<engine::Sprite>> sprite_;
    bool edibleByKid = false, edibleByAdult = false;
};
