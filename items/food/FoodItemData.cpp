#include "items/food/FoodItemData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

void from_json(const nlohmann::json& json, FoodItemData& data) {
    data = FoodItemData{};
    const std::string path = json.at("sprite").get<std::string>();
    if (path.empty()) throw std::invalid_argument("a food needs a sprite");
    // A sprite resource, else the vector art of that path, which the renderer draws by name.
    data.sprite = engine::Resources::Load<engine::Sprite>(path);
    if (!data.sprite) data.sprite = engine::Sprite::Create(path, nullptr, {});
    data.edibleByKid = json.value("edibleByKid", false);
    data.edibleByAdult = json.value("edibleByAdult", false);
}
