#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace engine {
struct Sprite;
}

/// A kind of food: its picture and who may eat it.
struct FoodItemData {
    std::shared_ptr<engine::Sprite> sprite;
    bool edibleByKid = false;
    bool edibleByAdult = false;
};

/// {"sprite": sprite path, "size": [w, h] pixels of its art (optional), "edibleByKid": bool,
/// "edibleByAdult": bool}; a missing or empty sprite or a bad size throws. Pictures stand on their
/// bottom edge.
void from_json(const nlohmann::json& json, FoodItemData& data);
