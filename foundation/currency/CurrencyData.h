#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/currency/CurrencyItem.h"

namespace engine {
struct Sprite;
}

/// Authored crafting data of a currency; carried, not used by the game yet.
struct CurrencyRecipe {
    std::vector<CurrencyItem> inputCurrencies;
    int outputAmount = 0;
};

/// The catalogue value of one currency: its pictures and authored flags.
struct CurrencyData {
    /// Icon (HUD, pickups, inventory cells).
    std::shared_ptr<engine::Sprite> sprite;
    /// Outline drawn with the icon on floor pickups and minigame rewards.
    std::shared_ptr<engine::Sprite> spriteBorder;
    /// Empty slot for this currency (inventory cells at a balance of 0 or less, story price slots).
    std::shared_ptr<engine::Sprite> spriteSlot;
    bool alwaysVisibleInInventory = false;
    CurrencyRecipe recipe;
};

/// Reads {"inputCurrencies": [keys], "outputAmount": n}; both may be absent.
void from_json(const nlohmann::json& json, CurrencyRecipe& recipe);
/// Reads {"sprite", "spriteBorder", "spriteSlot": sprite resource paths or null,
/// "alwaysVisibleInInventory": bool, "recipe": {...}}. A path with no sprite resource gives a
/// texture-less sprite of that name, which the device back end draws by name.
void from_json(const nlohmann::json& json, CurrencyData& data);
