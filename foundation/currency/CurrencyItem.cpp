/*
 * Resolves a currency key to its catalogue sprite on demand and reads such keys from JSON, where
 * an object without "name" makes the read throw.
 */
#include "foundation/currency/CurrencyItem.h"

#include <nlohmann/json.hpp>

#include "foundation/currency/CurrencyManagerData.h"

std::shared_ptr<engine::Sprite> CurrencyItem::sprite() {
    if (!sprite_)
        if (const CurrencyManagerData* catalogue = CurrencyManagerData::Instance())
            sprite_ = catalogue->GetValue(name).sprite;
    return sprite_;
}

void from_json(const nlohmann::json& json, CurrencyItem& item) {
    item = CurrencyItem(json.is_string() ? json.get<std::string>() : json.at("name").get<std::string>());
}
