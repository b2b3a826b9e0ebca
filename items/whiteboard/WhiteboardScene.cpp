/*
 * Assembles the whiteboard's object tree from one layout section and fills the Whiteboard
 * component with its places, art, sounds and action. The board's picture, with the parent for
 * drawn parts, hangs under a scaled body, while the doodle parent hangs beside it on the root. Two
 * catalogue readers turn JSON into sprite lists, report what does not read through the layout, and
 * leave it out. The root stays inactive from its placing until every field is set, so the
 * component is never active half filled.
 */
#include "items/whiteboard/WhiteboardScene.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "items/framework/FurnitureScene.h"
#include "items/whiteboard/Whiteboard.h"

namespace fs = furniturescene;

namespace {

// Only the art is required: a missing size becomes 100 by 100 and a missing offset zero. On false,
// `look` may already be partly filled, so callers drop it.
bool ReadLook(const SceneLayout& layout, const nlohmann::json& entry, WhiteboardSpriteSO& look) {
    if (!entry.is_object()) return false;
    look.art = layout.Text(entry, "art", "").value_or("");
    look.size = layout.Vector2(entry, "size", {100, 100}).value_or(engine::Vec2{100, 100});
    look.positionOffset = layout.Vector3(entry, "offset", {0, 0, 0}).value_or(engine::Vec3{});
    return !look.art.empty();
}

/// Pictures, parts and variants; a picture without parts or a part without variants is left
/// out, since the board could never finish it.
std::vector<std::vector<std::vector<WhiteboardSpriteSO>>> ReadDrawings(const SceneLayout& layout, const nlohmann::json& section) {
    std::vector<std::vector<std::vector<WhiteboardSpriteSO>>> drawings;
    // A section without "drawings" gives an empty catalogue and no error; a value of another type
    // is reported.
    auto list = section.find("drawings");
    if (list == section.end()) return drawings;
    if (!list->is_array()) {
        layout.Error("drawings", "must be a list of pictures");
        return drawings;
    }
    for (const nlohmann::json& picture : *list) {
        std::vector<std::vector<WhiteboardSpriteSO>> parts;
        // An empty list or a non-list starts as false. The loops below then run over an empty
        // array, so such a picture falls through to the one error report.
        bool whole = picture.is_array() && !picture.empty();
        for (const nlohmann::json& part : picture.is_array() ? picture : nlohmann::json::array()) {
            std::vector<WhiteboardSpriteSO> variants;
            for (const nlohmann::json& entry : part.is_array() ? part : nlohmann::json::array()) {
                WhiteboardSpriteSO look;
                // One unreadable variant rejects the whole picture, not just itself, so the
                // variant numbers of an accepted picture match the layout's list.
                if (ReadLook(layout, entry, look)) variants.push_back(look);
                else whole = false;
            }
            if (variants.empty()) whole = false;
            parts.push_back(std::move(variants));
        }
        if (!whole) {
            layout.Error("drawings", "picture " + std::to_string(drawings.size()) +
                                         " needs parts, each with variants of {\"art\", \"size\", \"offset\"}; left out");
            continue;
        }
        // A picture's index is its place among the accepted ones: with three listed and the second
        // left out, the third gets index 1.
        drawings.push_back(std::move(parts));
    }
    return drawings;
}

}  // namespace

Whiteboard* BuildWhiteboard(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house) {
    engine::GameObject* object = fs::Place(layout, section, "Whiteboard", house);
    object->SetActive(false);
    const float scale = layout.Number(section, "scale", 1).value_or(1);
    // Depth stays unscaled, so the parts keep their distance in front of the board at any scale.
    // The bounce transform is this body, and the doodle parent is outside it, so scaling or moving
    // the body leaves the wall's doodles in place.
    engine::GameObject* body = engine::GameObject::Create("WhiteboardBody", object->transform());
    body->transform()->SetLocalScale({scale, scale, 1});
    auto* picture = fs::AddPicture(body, "items/furniture/whiteboard", {360, 340}, -6);
    // The picture and the doodles are drawn on the board's face, in front of it.
    engine::GameObject* parts = engine::GameObject::Create("WhiteboardParts", body->transform());
    parts->transform()->SetLocalPosition({0, 0, -0.02f});
    engine::GameObject* wall = engine::GameObject::Create("WhiteboardDoodles", object->transform());
    // New doodles go at a fixed place under it: up on the wall beside the board.
    wall->transform()->SetLocalPosition(layout.Vector3(section, "doodleParent", {0, 1.8f, 0.05f}).value_or(engine::Vec3{0, 1.8f, 0.05f}));
    // The outline belongs to the unscaled root, so the scale is multiplied in by hand: at 0.5 it
    // is 1.8 by 1.7, raised by 0.85, half its height.
    fs::AddOutline(object, {3.6f * scale, 3.4f * scale}, {0, 1.7f * scale});

    auto* board = object->AddComponent<Whiteboard>();
    board->itemTag = layout.Text(section, "itemTag", "").value_or("");
    board->renderer = picture;
    board->bounceTransform = body->transform();
    board->partParentTransform = parts->transform();
    board->doodleParentTransform = wall->transform();
    board->drawingSlots = fs::ReadSlots<WhiteboardSlot>(layout, section, "slots");
    // Offsets are matched to places by index, which relies on the places coming back in the order
    // of the list. Both bounds are checked, as the two lengths may differ.
    if (auto list = section.find("slots"); list != section.end() && list->is_array())
        for (std::size_t i = 0; i < board->drawingSlots.size() && i < list->size(); ++i)
            board->drawingSlots[i].doodlingPositionOffset =
                layout.Vector3((*list)[i], "doodleOffset", {3, 0, -1}).value_or(engine::Vec3{3, 0, -1});
    board->drawingSprites = ReadDrawings(layout, section);
    if (auto list = section.find("doodles"); list != section.end() && list->is_array())
        for (const nlohmann::json& entry : *list) {
            WhiteboardSpriteSO look;
            // Here a bad entry costs only itself, but later doodles move down one index, and the
            // board's doodle list holds such indexes.
            if (ReadLook(layout, entry, look)) board->doodleSprites.push_back(look);
            else layout.Error("doodles", "a doodle needs {\"art\", \"size\", \"offset\"}; left out");
        }
    if (const nlohmann::json* sounds = layout.Section(section, "sounds", false)) {
        board->jumpSound = layout.Sound(*sounds, "jump").value_or(SoundItem{});
        board->landingSound1 = layout.Sound(*sounds, "land1").value_or(SoundItem{});
        board->landingSound2 = layout.Sound(*sounds, "land2").value_or(SoundItem{});
        board->drawingSound = layout.Sound(*sounds, "drawing").value_or(SoundItem{});
        board->cleaningSound = layout.Sound(*sounds, "cleaning").value_or(SoundItem{});
    }
    auto* animator = object->AddComponent<engine::Animator>();
    // The event name is spelled like the Whiteboard method that plays the landing sounds; rename
    // both together.
    animator->SetController(engine::AnimatorController::FromJson(fs::BounceGraph("BounceLandingEvent"), layout.source() + " whiteboard"));
    board->animator = animator;
    fs::AddAction(layout, section, board, Whiteboard::ACTIVATE_DRAWING, 8, {{"FUN", 15}});
    object->SetActive(true);
    return board;
}
