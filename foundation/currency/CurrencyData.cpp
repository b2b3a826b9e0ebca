/*
 * Fills currency records from JSON; reading a currency's recipe field goes through the recipe
 * reader above it.
 */
#include "foundation/currency/CurrencyData.h"

#include <nlohmann/json.hpp>

#include "foundation/catalogue/KeyedCatalogue.h"
#include "engine/render/Sprite.h"

void from_json(const nlohmann::json& json, CurrencyRecipe& recipe) {
    // Defaults stand in for absent keys only; text under "outputAmount" throws instead.
    recipe.inputCurrencies = json.value("inputCurrencies", std::vector<CurrencyItem>{});
    recipe.outputAmount = json.value("outputAmount", 0);
}

void from_json(const nlohmann::json& json, CurrencyData& data) {
    // Checked first, so a null or array entry is rejected before any field changes.
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "a currency must be an object", &json);
    data.sprite = ReadSpriteField(json, "sprite");
    data.spriteBorder = ReadSpriteField(json, "spriteBorder");
    data.spriteSlot = ReadSpriteField(json, "spriteSlot");
    data.alwaysVisibleInInventory = json.value("alwaysVisibleInInventory", false);
    data.recipe = json.value("recipe", CurrencyRecipe{});
}
