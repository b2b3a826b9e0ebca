/*
 * Assembles the pot from a layout section: a wobbling body with picture and blossoms, the
 * animator, the watering slots and the actions. The object is inactive while it is put together,
 * because NurseryPlant::LoadBlossoms relies on the blossoms, sprite lists and animator being in
 * place. The order of places and variants set here is what the plant's place numbers and saved
 * variant numbers refer to.
 */
#include "items/plant/NurseryPlantScene.h"

#include "creatures/ai/ObjectOfInterest.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "items/framework/FurnitureScene.h"
#include "items/framework/Rocker.h"
#include "items/plant/NurseryPlant.h"

namespace fs = furniturescene;

namespace {
constexpr engine::Vec2 kBlossomSize{120, 140};
/// Left, right, middle: where the stems of the pot's art end.
constexpr engine::Vec3 kBlossomPlaces[] = {{-0.46f, 1.96f, -0.01f}, {0.46f, 1.96f, -0.01f}, {0, 2.36f, -0.02f}};
// The saved variant is an index into this list, so 2 means the violet. Reordering it changes the
// flowers of existing saves; after shortening it, numbers past the end load as empty places.
constexpr const char* kVariants[] = {"items/furniture/blossom_tulip", "items/furniture/blossom_daisy",
                                     "items/furniture/blossom_violet", "items/furniture/blossom_sun"};

// The parameter names must match those NurseryPlant sets. Only "Click" drives a transition, to Tap
// and back once Tap has played through; the three flower bools change no state. The brace depth
// matters: nlohmann turns a list made up of pairs that start with a string into an object, and
// other lists into arrays.
nlohmann::json PotGraph() {
    return {{"parameters",
             {{{"name", "LeftFlower"}, {"type", "bool"}}, {{"name", "RightFlower"}, {"type", "bool"}},
              {{"name", "MiddleFlower"}, {"type", "bool"}}, {{"name", "Click"}, {"type", "trigger"}}}},
            {"defaultState", "Idle"},
            {"states", {{{"name", "Idle"}, {"length", 1.0}, {"loop", true}}, {{"name", "Tap"}, {"length", 0.5}}}},
            {"transitions",
             {{{"from", "Idle"}, {"to", "Tap"}, {"conditions", {{{"parameter", "Click"}}}}},
              {{"from", "Tap"}, {"to", "Idle"}, {"exitTime", 1.0}}}}};
}
}  // namespace

NurseryPlant* BuildNurseryPlant(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house) {
    engine::GameObject* object = fs::Place(layout, section, "NurseryPlant", house);
    object->SetActive(false);
    const float scale = layout.Number(section, "scale", 1).value_or(1);
    // Pot and blossoms on one body that wobbles at a tap.
    engine::GameObject* body = engine::GameObject::Create("PotBody", object->transform());
    // Only the body is scaled, not the object, so the outline below multiplies by the scale
    // itself: a scale of 2 gives 5.2 by 5.6, raised by 2.8.
    body->transform()->SetLocalScale({scale, scale, 1});
    auto* pot = fs::AddPicture(body, "items/furniture/plant_pot", {260, 280}, -6);
    fs::AddOutline(object, {2.6f * scale, 2.8f * scale}, {0, 1.4f * scale});
    auto* plant = object->AddComponent<NurseryPlant>();
    plant->itemTag = layout.Text(section, "itemTag", "").value_or("");
    plant->renderer = pot;
    for (const char* art : kVariants) {
        auto sprite = engine::Sprite::Create(art, nullptr, {0, 0, kBlossomSize.x, kBlossomSize.y}, {0.5f, 0.15f});
        // The three lists share one sprite per picture, so a variant number means the same flower
        // in each place.
        plant->variantsLeft.push_back(sprite);
        plant->variantsRight.push_back(sprite);
        plant->variantsMiddle.push_back(sprite);
    }
    // Each flower has its own object because the pop-in animates its local scale up to 1; the
    // pot's scale comes from the body above it. The order must stay left, right, middle.
    for (const engine::Vec3& at : kBlossomPlaces) {
        engine::GameObject* flower = engine::GameObject::Create("Blossom", body->transform());
        flower->transform()->SetLocalPosition(at);
        auto* picture = fs::AddPicture(flower, kVariants[0], kBlossomSize, -7, {0.5f, 0.15f});
        // Hidden until Grow gives it a sprite and switches it on.
        picture->SetEnabled(false);
        plant->blossoms.push_back({-1, picture});
    }
    plant->wateringSlots = fs::ReadSlots<GenericSlot>(layout, section, "wateringSlots");
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::FromJson(PotGraph(), layout.source() + " nursery plant"));
    plant->animator = animator;
    auto* rocker = object->AddComponent<Rocker>();
    rocker->animator = animator;
    rocker->target = body->transform();
    // Must name the state that "Click" leads to in PotGraph.
    rocker->rockingStates = {"Tap"};
    rocker->amplitude = 6;
    ObjectOfInterest* action = fs::AddAction(layout, section, plant, NurseryPlant::ACTIVATE_WATERING, 18, {{"FUN", 30}});
    // The story uses the same object of interest but calls its own method, by the name registered
    // in NurseryPlant.cpp.
    action->storytimeAction.AddListener(plant, NurseryPlant::STORYTIME_ACTIVATE_WATERING);
    object->SetActive(true);
    return plant;
}
