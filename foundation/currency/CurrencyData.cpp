#include "foundation/currency/CurrencyData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

namespace {

std::shared_ptr<engine::Sprite> ReadSprite(const nlohmann::json& json, const char* field) {
    auto found = json.find(field);
    if (found == json.end() || found->is_null()) return nullptr;
    const std::string path = found->get<std::string>();
    if (auto sprite = engine::Resources::Load<engine::Sprite>(path)) return sprite;
    return engine::Sprite::Create(path, nullptr, {});
}

}  // namespace

void from_json(const nlohmann::json& json, CurrencyRecipe& recipe) {
    recipe.inputCurrencies = json.value("inputCurrencies", std::vector<CurrencyItem>{});
    recipe.outputAmount = json.value("outputAmount", 0);
}

void from_json(const nlohmann::json& json, CurrencyData& data) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "a currency must be an object", &json);
    data.sprite = ReadSprite(json, "sprite");
    data.spriteBorder = ReadSprite(json, "spriteBorder");
    data.spriteSlot = ReadSprite(json, "spriteSlot");
    data.alwaysVisibleInInventory = json.value("alwaysVisibleInInventory", false);
    data.recipe = json.value("recipe", CurrencyRecipe{});
}
