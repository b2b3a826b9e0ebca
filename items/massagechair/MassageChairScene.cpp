/*
 * Builds the massage chair's scene object from its layout section: the picture, the component with
 * its slots and offsets, a separate turning wheel, the touch outline and the two actions. Values
 * missing from the layout keep the component's defaults.
 */
#include "items/massagechair/MassageChairScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "items/framework/FurnitureScene.h"
#include "items/massagechair/MassageChair.h"

namespace fs = furniturescene;

MassageChair* BuildMassageChair(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house) {
    engine::GameObject* object = fs::Place(layout, section, "MassageChair", house);
    // Kept inactive until the last step, so the component does not become active with its slots,
    // renderer and wheel still unset.
    object->SetActive(false);
    const float scale = layout.Number(section, "scale", 1).value_or(1);
    // The scale sits on a child that holds only the picture. Slot offsets on the parent stay
    // unscaled, which is why sizes further down are multiplied by scale by hand.
    engine::GameObject* art = engine::GameObject::Create("MassageChairPicture", object->transform());
    art->transform()->SetLocalScale({scale, scale, 1});
    auto* picture = fs::AddPicture(art, "items/furniture/massage_chair", {300, 320}, -6);
    auto* chair = object->AddComponent<MassageChair>();
    chair->itemTag = layout.Text(section, "itemTag", "").value_or("");
    chair->renderer = picture;
    if (const nlohmann::json* place = layout.Section(section, "chairSlot", false)) fs::ReadSlot(layout, *place, chair->chairSlot);
    if (const nlohmann::json* place = layout.Section(section, "machineSlot", false)) fs::ReadSlot(layout, *place, chair->machineSlot);
    chair->chairJumpOutOffset = layout.Vector3(section, "chairJumpOutOffset", chair->chairJumpOutOffset).value_or(chair->chairJumpOutOffset);
    chair->machineJumpOutOffset =
        layout.Vector3(section, "machineJumpOutOffset", chair->machineJumpOutOffset).value_or(chair->machineJumpOutOffset);
    // The runner's wheel stands behind the machine seat and turns while the massage runs.
    const engine::Vec3 seat = chair->machineSlot.positionOffset;
    engine::GameObject* frame = engine::GameObject::Create("MassageWheelFrame", object->transform());
    // Takes x from the machine slot, which must therefore be read first; y stays 0 whatever the
    // height of the seat.
    frame->transform()->SetLocalPosition({seat.x, 0, 0.1f});
    engine::GameObject* frameArt = engine::GameObject::Create("MassageWheelFramePicture", frame->transform());
    frameArt->transform()->SetLocalScale({scale, scale, 1});
    fs::AddPicture(frameArt, "items/furniture/massage_wheel_stand", {240, 120}, -8);
    engine::GameObject* wheel = engine::GameObject::Create("MassageWheel", frame->transform());
    // Update turns this node, so it is placed at the hub and the picture below it is centred on
    // it.
    wheel->transform()->SetLocalPosition({0, 1.3f * scale, 0.05f});
    engine::GameObject* wheelArt = engine::GameObject::Create("MassageWheelPicture", wheel->transform());
    wheelArt->transform()->SetLocalScale({scale, scale, 1});
    fs::AddPicture(wheelArt, "items/furniture/massage_wheel", {240, 240}, -7, {0.5f, 0.5f});
    chair->wheelTransform = wheel->transform();
    // With the seat at x 2 and scale 1 the outline runs from -1.5 to 3.2: 4.7 wide and centred on
    // 0.85.
    const float right = seat.x + 1.2f * scale, left = -1.5f * scale;
    fs::AddOutline(object, {right - left, 3.2f * scale}, {(right + left) / 2, 1.6f * scale});
    // The action names must match those registered for the component, since they lead to the
    // methods.
    fs::AddAction(layout, section, chair, MassageChair::ACTIVATE_CHAIR, 8, {{"ENERGY", 30}, {"FUN", 10}});
    fs::AddAction(layout, section, chair, MassageChair::ACTIVATE_FPM, 8, {{"FUN", 15}, {"SOCIAL", 15}});
    object->SetActive(true);
    return chair;
}
