#include "items/food/FoodItemData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

void from_json(const nlohmann::json& json, FoodItemData& data) {
    data = FoodItemData{};
    const std::string path = json.at("sprite").get<std::string>();
    data.sprite = engine::Resources::Load<engine::Sprite>(path);
    if (!data.sprite) throw std::invalid_argument("the sprite \"" + path + "\" does not exist");
    data.edibleByKid = json.value("edibleByKid", false);
    data.edibleByAdult = json.value("edibleByAdult", false);
}
