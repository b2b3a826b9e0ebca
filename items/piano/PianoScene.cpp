/*
 * Assembles a piano from a layout section: picture, outline, slot, tune, stool and action. The
 * object is inactive during assembly and switched on once its fields are filled.
 */
#include "items/piano/PianoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "items/framework/FurnitureScene.h"
#include "items/piano/Piano.h"

namespace fs = furniturescene;

Piano* BuildPiano(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house) {
    engine::GameObject* object = fs::Place(layout, section, "Piano", house);
    object->SetActive(false);
    const float scale = layout.Number(section, "scale", 1).value_or(1);
    engine::GameObject* art = engine::GameObject::Create("PianoPicture", object->transform());
    art->transform()->SetLocalScale({scale, scale, 1});
    auto* picture = fs::AddPicture(art, "items/furniture/piano", {380, 360}, -6);
    // The offset is half the height: at scale 0.5 the outline is 1.9 by 1.8, raised by 0.9.
    fs::AddOutline(object, {3.8f * scale, 3.6f * scale}, {0, 1.8f * scale});
    auto* piano = object->AddComponent<Piano>();
    piano->itemTag = layout.Text(section, "itemTag", "").value_or("");
    piano->renderer = picture;
    if (const nlohmann::json* place = layout.Section(section, "slot", false)) fs::ReadSlot(layout, *place, piano->slot);
    piano->pianoSoundtrack = layout.Sound(section, "tune").value_or(SoundItem{});
    // The stool under the player's seat.
    engine::GameObject* stool = engine::GameObject::Create("PianoStool", object->transform());
    // Needs the slot read above, since the stool follows the seat's x and z.
    stool->transform()->SetLocalPosition({piano->slot.positionOffset.x, 0, piano->slot.positionOffset.z + 0.05f});
    // The stool hangs on the unscaled object, not on the scaled picture, so scale is multiplied in
    // here: at 2 it measures 364 by 286.
    fs::AddPicture(stool, "items/furniture/piano_stool", {140 * scale * 1.3f, 110 * scale * 1.3f}, -5);
    fs::AddAction(layout, section, piano, Piano::ACTIVATE_PIANO, 8, {{"FUN", 15}});
    object->SetActive(true);
    return piano;
}
