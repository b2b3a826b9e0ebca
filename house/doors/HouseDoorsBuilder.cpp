/*
 * Builds door objects from the parsed layout root. Each usable entry of the door list becomes an
 * object with a closed and an opened face and a horizontal or vertical door component, which takes
 * its curves from the entry or from defaults. After that, the registered section names are looked
 * up in the root, and each one found is created and handed its entry. Sections must be registered
 * before the build runs, since a later one is not seen.
 */
#include "house/doors/HouseDoorsBuilder.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/scene/SceneLayout.h"
#include "house/doors/AnimatedDoorHorizontal.h"
#include "house/doors/AnimatedDoorVertical.h"

namespace {

using engine::GameObject;

// Both faces share one rectangle, pivot and sorting order, so swapping them neither shifts the
// door nor changes its place in the drawing order.
engine::SpriteRenderer* Face(GameObject* door, const char* name, const char* art, std::shared_ptr<engine::Material> material) {
    GameObject* object = GameObject::Create(name, door->transform());
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(
        engine::Sprite::Create(art, nullptr, {0, 0, HOUSE_DOOR_ART_SIZE.x, HOUSE_DOOR_ART_SIZE.y}, {0.5f, 0.0f}));
    renderer->SetSortingOrder(-18);
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

void BuildAnimatedDoor(const SceneLayout& layout, const nlohmann::json& entry,
                       const std::shared_ptr<engine::Material>& horizontalMaterial) {
    auto name = layout.Text(entry, "name", "");
    auto kind = layout.Text(entry, "kind", "horizontal");
    auto position = layout.Vector3(entry, "position", {0, 0, 0});
    auto start = layout.Number(entry, "startValue", 0);
    // Checked before any object is created, so a bad entry leaves no half-built door behind and
    // the caller's loop goes on with the next one.
    if (!name || name->empty() || !kind || (*kind != "horizontal" && *kind != "vertical") || !position || !start) {
        layout.Error("doors", "a door needs a name, a kind \"horizontal\" or \"vertical\" and a position; it is skipped");
        return;
    }
    GameObject* object = GameObject::Create(*name);
    // Kept inactive while it is put together, because the door's Awake draws it from faces, curves
    // and a start value that are not set yet.
    object->SetActive(false);
    object->transform()->SetPosition(*position);
    const bool horizontal = *kind == "horizontal";
    // Horizontal doors share one material and swing together; vertical ones each get their own.
    auto material = horizontal ? horizontalMaterial : std::make_shared<engine::Material>("Door");
    engine::SpriteRenderer* closed = Face(object, "Closed", "house/door_closed", material);
    engine::SpriteRenderer* opened = Face(object, "Opened", "house/door_open", material);
    if (horizontal) {
        auto* door = object->AddComponent<AnimatedDoorHorizontal>();
        door->closedDoor = closed;
        door->openedDoor = opened;
        // The default scale falls from 1 to -1 and changes face at half open: 0.25 gives 0.5 on
        // the closed face, 0.75 gives -0.5 on the opened one.
        door->animX = layout.Curve(entry, "animX", engine::AnimationCurve::Linear(0, 1, 1, -1)).value_or(engine::AnimationCurve{});
        door->animY = layout.Curve(entry, "animY", engine::AnimationCurve::Linear(0, 0, 1, 0.3f)).value_or(engine::AnimationCurve{});
        door->shearY = layout.Curve(entry, "shearY", engine::AnimationCurve::Linear(0, 0, 1, 0.15f)).value_or(engine::AnimationCurve{});
        door->startValue = *start;
    } else {
        auto* door = object->AddComponent<AnimatedDoorVertical>();
        door->closedDoor = closed;
        door->openedDoor = opened;
        // This default rises instead, because vertical doors read it at one minus the open amount:
        // 0.25 open reads it at 0.75 and gets 0.5, still the closed face.
        door->animY = layout.Curve(entry, "animY", engine::AnimationCurve::Linear(0, -1, 1, 1)).value_or(engine::AnimationCurve{});
        door->animX = layout.Curve(entry, "animX", engine::AnimationCurve::Linear(0, 0.3f, 1, 0)).value_or(engine::AnimationCurve{});
        door->shearX = layout.Curve(entry, "shearX", engine::AnimationCurve::Linear(0, 0.15f, 1, 0)).value_or(engine::AnimationCurve{});
        door->startValue = *start;
    }
    object->SetActive(true);
}

}  // namespace

void BuildHouseDoors(const SceneLayout& layout, const nlohmann::json& root) {
    if (auto doors = root.find("doors"); doors != root.end()) {
        // Made once per build and passed to each entry; vertical doors leave it unused.
        auto shared = std::make_shared<engine::Material>("HorizontalDoor");
        if (!doors->is_array())
            layout.Error("doors", "must be a list");
        else
            for (const nlohmann::json& entry : *doors) BuildAnimatedDoor(layout, entry, shared);
    }
    // The minigames build their own doors and wall pieces, each section under its own name.
    for (const std::string& name : HouseDoorSections().Names())
        if (auto entry = root.find(name); entry != root.end())
            if (auto section = HouseDoorSections().Create(name)) section->Build(layout, *entry);
}

// The local static is created on first use, so static registrars in other source files can add
// sections before main in whatever order they are initialised.
engine::TypeRegistry<HouseDoorSection>& HouseDoorSections() {
    static engine::TypeRegistry<HouseDoorSection> sections("House door section");
    return sections;
}
