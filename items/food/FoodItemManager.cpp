#include "items/food/FoodItemManager.h"

namespace {
FoodItemData Look(const std::string& name) {
    FoodItemManagerData* catalogue = FoodItemManagerData::Instance();
    return catalogue ? catalogue->GetValue(name) : FoodItemData{};
}
}  // namespace

std::shared_ptr<engine::Sprite> FoodItem::Sprite() {
    // Not kept while the catalogue does not know it yet.
    if (!sprite_ || !*sprite_) sprite_ = Look(name).sprite;
    return *sprite_;
}

bool FoodItem::EdibleByKid() { return edibleByKid = Look(name).edibleByKid; }

bool FoodItem::EdibleByAdult() { return edibleByAdult = Look(name).edibleByAdult; }
