#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "creatures/registry/AnimalNeeds.h"
#include "foundation/currency/CurrencyItem.h"

namespace engine {
struct Sprite;
}

/// The catalogue value of one creature.
struct AnimalData {
    enum class AnimalType { Animal = 0, Bird = 1 };

    /// Picks the skin folder ("animals" or "birds"), paw or wing holders and bird footsteps.
    AnimalType type = AnimalType::Animal;
    /// Pictures of the grown creature, the baby and the egg (windows, hints, egg buttons).
    std::shared_ptr<engine::Sprite> animalSprite;
    std::shared_ptr<engine::Sprite> animalBabySprite;
    std::shared_ptr<engine::Sprite> eggSprite;
    /// Price of the egg.
    CurrencyItem currency;
    int amount = 0;
    /// Personality values, read by the racing minigame.
    std::vector<AnimalParamKVP> animalParams;
    /// Resource paths of the body skeleton (baby, kid, adult) and of the egg skeleton; their
    /// skins are named by AnimalManager::GetFullSkinName.
    std::string skeleton;
    std::string eggSkeleton;
};

/// Reads {"type": "Animal"|"Bird", "animalSprite", "animalBabySprite", "eggSprite": sprite paths,
/// "currency": key, "amount": n, "animalParams": [...], "skeleton", "eggSkeleton": paths}.
void from_json(const nlohmann::json& json, AnimalData& data);

/// A reference to a creature by key, as the egg boxes hold one.
class AnimalItem {
public:
    std::string name;
    std::shared_ptr<engine::Sprite> sprite;

    /// `sprite`, filled on first use with the catalogue entry's grown picture.
    std::shared_ptr<engine::Sprite> Sprite();
};

/// A creature's house record: where it stands and its needs when the house was left.
struct AnimalHouseData {
    /// x and depth.
    float position[2] = {0, 0};
    std::vector<AnimalNeedKVP> savedNeeds;

    /// One entry of 50 per need, in enum order.
    void InitNeeds();
};
