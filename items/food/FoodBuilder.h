#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "creatures/registry/AnimalNeeds.h"
#include "engine/core/Resources.h"

namespace engine {
class Transform;
}
class Food;
class SceneLayout;

/// The numbers of the creature action every piece of food carries.
struct FoodActionData {
    int baseScore = 0;
    float weightDistance = -1;
    std::vector<AnimalNeedKVP> needs{{ANIMAL_NEEDS::HUNGER, 100}};
};

/// Makes the pieces of food of the house: picture, touch area, the outline the creatures' AI finds
/// food by, and the FOOD action that runs `Food::GetEaten`.
class FoodBuilder {
public:
    /// The layout's "food": {"action": {"baseScore", "weightDistance", "needs": {need name: change}}}.
    /// Missing values keep the defaults (a meal fills HUNGER); malformed ones are logged and skipped.
    static FoodActionData ReadAction(const SceneLayout& layout, const nlohmann::json& root);
    /// An inactive food object under `parent`. A locked action is not offered to creatures until
    /// the piece is taken (food waiting on a shelf).
    static Food* Make(engine::Transform* parent, const FoodActionData& action, bool actionLocked);
    /// A template of such pieces; `kid`/`adult` say who may eat them until something sets the kind.
    static engine::Template Template(const FoodActionData& action, bool actionLocked, bool kid, bool adult);
};
