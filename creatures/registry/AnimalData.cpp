/*
 * Reads a creature's catalogue record from JSON, looks up its grown picture by name and fills the
 * needs of a house record.
 */
#include "creatures/registry/AnimalData.h"

#include <nlohmann/json.hpp>

#include "creatures/registry/AnimalManagerData.h"
#include "engine/render/Sprite.h"

void from_json(const nlohmann::json& json, AnimalData& data) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "a creature must be an object", &json);
    // A missing type means Animal, but any other unknown word is an error.
    const std::string type = json.value("type", std::string("Animal"));
    if (type == "Animal")
        data.type = AnimalData::AnimalType::Animal;
    else if (type == "Bird")
        data.type = AnimalData::AnimalType::Bird;
    else
        throw nlohmann::json::type_error::create(302, "unknown creature type \"" + type + "\"", &json);
    data.animalSprite = ReadSpriteField(json, "animalSprite");
    data.animalBabySprite = ReadSpriteField(json, "animalBabySprite");
    data.eggSprite = ReadSpriteField(json, "eggSprite");
    // Without this key the currency already in data stays, whereas a missing amount becomes 0.
    if (json.contains("currency")) data.currency = json.at("currency").get<CurrencyItem>();
    data.amount = json.value("amount", 0);
    data.animalParams = json.value("animalParams", std::vector<AnimalParamKVP>{});
    data.skeleton = json.value("skeleton", std::string());
    data.eggSkeleton = json.value("eggSkeleton", std::string());
}

std::shared_ptr<engine::Sprite> AnimalItem::Sprite() {
    // While the sprite is null each call tries again, so a catalogue that appears later is still
    // used.
    if (!sprite && AnimalManagerData::Instance()) sprite = AnimalManagerData::Instance()->GetValue(name).animalSprite;
    return sprite;
}

void AnimalHouseData::InitNeeds() {
    // Clearing first makes a second call reset the needs instead of doubling them. The cast below
    // relies on needs numbered from 0 without gaps.
    savedNeeds.clear();
    for (int i = 0; i < kNeedCount; ++i) savedNeeds.push_back({static_cast<ANIMAL_NEEDS>(i), 50});
}
