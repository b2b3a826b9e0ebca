/*
 * Builds a bookshelf from one layout section as three nested objects: the placed root, a body the
 * bounce squashes, and the scaled picture under it. The root carries the outline, the Bookshelf
 * component, the animator and the two actions. It stays inactive while these are filled in from
 * the layout and is switched on last. Missing sounds and a missing slot leave defaults in place
 * instead of stopping the build.
 */
#include "items/bookshelf/BookshelfScene.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "items/bookshelf/Bookshelf.h"
#include "items/framework/FurnitureScene.h"

namespace fs = furniturescene;

Bookshelf* BuildBookshelf(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house) {
    engine::GameObject* object = fs::Place(layout, section, "Bookshelf", house);
    object->SetActive(false);
    const float scale = layout.Number(section, "scale", 1).value_or(1);
    engine::GameObject* body = engine::GameObject::Create("BookshelfBody", object->transform());
    engine::GameObject* art = engine::GameObject::Create("BookshelfPicture", body->transform());
    // The layout's scale goes on the picture, not the body, so the body's own scale stays free for
    // the bounce.
    art->transform()->SetLocalScale({scale, scale, 1});
    auto* picture = fs::AddPicture(art, "items/furniture/bookshelf", {300, 380}, -6);
    // The root is not scaled, so the outline multiplies by hand: with scale 2 it is 6 by 7.6,
    // centred 3.8 up, which is half its height.
    fs::AddOutline(object, {3.0f * scale, 3.8f * scale}, {0, 1.9f * scale});
    auto* shelf = object->AddComponent<Bookshelf>();
    shelf->itemTag = layout.Text(section, "itemTag", "").value_or("");
    shelf->renderer = picture;
    shelf->bounceTransform = body->transform();
    if (const nlohmann::json* place = layout.Section(section, "slot", false)) fs::ReadSlot(layout, *place, shelf->slot);
    if (const nlohmann::json* sounds = layout.Section(section, "sounds", false)) {
        shelf->jumpSound = layout.Sound(*sounds, "jump").value_or(SoundItem{});
        shelf->landingSound1 = layout.Sound(*sounds, "land1").value_or(SoundItem{});
        shelf->landingSound2 = layout.Sound(*sounds, "land2").value_or(SoundItem{});
        shelf->cleaningSound = layout.Sound(*sounds, "cleaning").value_or(SoundItem{});
        shelf->swingingSound = layout.Sound(*sounds, "swinging").value_or(SoundItem{});
    }
    if (auto voices = section.find("voices"); voices != section.end()) {
        if (!voices->is_array()) layout.Error("voices", "must be a list of sounds");
        else
            for (const nlohmann::json& entry : *voices)
                if (auto voice = layout.Sound(nlohmann::json{{"voices", entry}}, "voices")) shelf->swingingAnimalSounds.push_back(*voice);
    }
    auto* animator = object->AddComponent<engine::Animator>();
    // The bounce graph names its end event by string, which must stay equal to the method name in
    // Bookshelf.
    animator->SetController(engine::AnimatorController::FromJson(fs::BounceGraph("AnimationEndEvent"), layout.source() + " bookshelf"));
    shelf->animator = animator;
    fs::AddAction(layout, section, shelf, Bookshelf::ACTIVATE_HANGING, 10, {{"FUN", 20}});
    fs::AddAction(layout, section, shelf, Bookshelf::ACTIVATE_DUSTING, 6, {{"FUN", 10}});
    object->SetActive(true);
    return shelf;
}
