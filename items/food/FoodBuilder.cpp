#include "items/food/FoodBuilder.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "creatures/ai/ObjectOfInterest.h"
#include "creatures/animation/ShadowController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/scene/SceneLayout.h"
#include "items/food/Food.h"

namespace {
/// Drawn in front of the furniture it lies by.
constexpr int kFoodOrder = -2;
/// The piece's touch area and outline, standing on its bottom edge.
constexpr float kWidth = 1.2f, kHeight = 1.4f;
constexpr float kFingerMargin = 0.4f;
}  // namespace

FoodActionData FoodBuilder::ReadAction(const SceneLayout& layout, const nlohmann::json& root) {
    FoodActionData data;
    const nlohmann::json* section = layout.Section(root, "food", false);
    const nlohmann::json* authored = section ? layout.Section(*section, "action", false) : nullptr;
    if (!authored) return data;
    data.baseScore = static_cast<int>(layout.Number(*authored, "baseScore", 0).value_or(0));
    data.weightDistance = layout.Number(*authored, "weightDistance", -1).value_or(-1);
    auto needs = authored->find("needs");
    if (needs == authored->end()) return data;
    if (!needs->is_object()) {
        layout.Error("needs", "must map need names to changes; a meal fills HUNGER");
        return data;
    }
    const std::pair<const char*, ANIMAL_NEEDS> names[] = {{"ENERGY", ANIMAL_NEEDS::ENERGY}, {"FUN", ANIMAL_NEEDS::FUN},
                                                         {"SOCIAL", ANIMAL_NEEDS::SOCIAL}, {"HUNGER", ANIMAL_NEEDS::HUNGER}};
    data.needs.clear();
    for (const auto& entry : needs->items()) {
        const std::string& name = entry.key();
        const auto known = std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return name == n.first; });
        if (known == std::end(names) || !entry.value().is_number_integer()) {
            layout.Error("needs", "\"" + name + "\" is not a need with a whole change; it is skipped");
            continue;
        }
        data.needs.push_back({known->second, entry.value().get<int>()});
    }
    return data;
}

Food* FoodBuilder::Make(engine::Transform* parent, const FoodActionData& data, bool actionLocked) {
    engine::GameObject* object = engine::GameObject::Create("Food", parent);
    object->SetActive(false);
    engine::GameObject* picture = engine::GameObject::Create("Picture", object->transform());
    picture->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(kFoodOrder);
    auto* touchArea = object->AddComponent<engine::BoxCollider>();
    touchArea->SetIsTrigger(true);
    // A piece is made at the finger's point, its foot there: the area reaches a little below the
    // foot so that the finger that made it is on it.
    touchArea->SetCenter({0, kHeight * 0.5f - kFingerMargin * 0.5f, 0});
    touchArea->SetSize({kWidth, kHeight + kFingerMargin, 0.4f});
    auto* food = object->AddComponent<Food>();
    // Creatures find actions only by the 2D outlines around them. The outline lies on "Ignore
    // Raycast", which a dropped creature's look for an item below skips: a kid or adult let go
    // over food lying on the bed still lands on the bed.
    engine::GameObject* actionObject = engine::GameObject::Create("FoodAction", object->transform());
    const int ignoreRaycast = engine::Layers::NameToLayer("Ignore Raycast");
    if (ignoreRaycast >= 0) actionObject->SetLayer(ignoreRaycast);
    auto* outline = actionObject->AddComponent<engine::BoxCollider2D>();
    outline->SetSize({kWidth, kHeight});
    outline->SetOffset({0, kHeight * 0.5f});
    auto* action = actionObject->AddComponent<ObjectOfInterest>();
    action->interestObject = food;
    action->objectType = OOI_TYPE::FOOD;
    action->baseScore = data.baseScore;
    action->weight_distance = data.weightDistance;
    action->parameterChanges = data.needs;
    // The food walks its eater over itself.
    action->moveToObjectOnStart = false;
    action->manualDisable = actionLocked;
    action->action.AddListener(food, Food::GET_EATEN);
    food->shadowTemplate = engine::Template{"FoodShadow", [](engine::Transform* shadowParent) {
        engine::GameObject* shadow = engine::GameObject::Create("FoodShadow", shadowParent);
        auto* art = shadow->AddComponent<engine::SpriteRenderer>();
        art->SetSprite(engine::Sprite::Create("items/food_shadow", nullptr, {0, 0, 100, 30}, {0.5f, 0.5f}));
        art->SetSortingOrder(kFoodOrder - 1);
        shadow->AddComponent<ShadowController>();
        return shadow;
    }};
    return food;
}

engine::Template FoodBuilder::Template(const FoodActionData& data, bool actionLocked, bool kid, bool adult) {
    return engine::Template{"Food", [data, actionLocked, kid, adult](engine::Transform* parent) {
        Food* food = Make(parent, data, actionLocked);
        food->foodSlot.canEatKid = kid;
        food->foodSlot.canEatAdult = adult;
        food->gameObject()->SetActive(true);
        return food->gameObject();
    }};
}
