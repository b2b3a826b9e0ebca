/*
 * Builds the bear from its layout section and returns it switched on. The object is placed first
 * and kept inactive while its picture, outline, slots and actions are attached, so it becomes
 * active only once its fields are filled in.
 */
#include "items/bear/BearToyScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "items/bear/BearToy.h"
#include "items/framework/FurnitureScene.h"

namespace fs = furniturescene;

BearToy* BuildBearToy(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house) {
    engine::GameObject* object = fs::Place(layout, section, "BearToy", house);
    object->SetActive(false);
    const float scale = layout.Number(section, "scale", 1).value_or(1);
    // The picture sits on a child, so the bear squashes about its feet without moving its places.
    engine::GameObject* body = engine::GameObject::Create("BearBody", object->transform());
    engine::GameObject* art = engine::GameObject::Create("BearPicture", body->transform());
    art->transform()->SetLocalScale({scale, scale, 1});
    auto* picture = fs::AddPicture(art, "items/furniture/bear_toy", {320, 360}, -6);
    // Only the picture takes the scale here, so the outline is multiplied by hand to match it: at
    // scale 2 it measures 6.4 by 7.2 with its centre 3.6 up, which keeps its lower edge at height
    // 0.
    fs::AddOutline(object, {3.2f * scale, 3.6f * scale}, {0, 1.8f * scale});
    auto* bear = object->AddComponent<BearToy>();
    bear->itemTag = layout.Text(section, "itemTag", "").value_or("");
    bear->renderer = picture;
    bear->squashTransform = body->transform();
    bear->sleepMultiplier = layout.Number(section, "sleepMultiplier", 1).value_or(1);
    bear->sleepSlots = fs::ReadSlots<SleepSlot>(layout, section, "sleepSlots");
    bear->pokeSlots = fs::ReadSlots<GenericSlot>(layout, section, "pokeSlots");
    fs::AddAction(layout, section, bear, BearToy::ACTIVATE_SLEEP, 20, {{"ENERGY", 80}});
    fs::AddAction(layout, section, bear, BearToy::ACTIVATE_POKE, 15, {{"FUN", 30}, {"SOCIAL", 10}});
    object->SetActive(true);
    return bear;
}
