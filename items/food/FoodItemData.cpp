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
    if (!data.sprite) {
        // The art's canvas in pixels gives the picture its size; without it the picture has none.
        engine::Rect rect;
        if (auto size = json.find("size"); size != json.end()) {
            if (!size->is_array() || size->size() != 2 || !(*size)[0].is_number() || !(*size)[1].is_number() ||
                (*size)[0].get<float>() <= 0 || (*size)[1].get<float>() <= 0)
                throw std::invalid_argument("a food's size must be [width, height] in pixels");
            rect = {0, 0, (*size)[0].get<float>(), (*size)[1].get<float>()};
        }
        data.sprite = engine::Sprite::Create(path, nullptr, rect, {0.5f, 0.0f});
    }
    data.edibleByKid = json.value("edibleByKid", false);
    data.edibleByAdult = json.value("edibleByAdult", false);
}
