/*
 * Assembles the hall bench from its layout section: the pictures, a lid on its own pivot, the
 * behaviour with its slots and actions, and an animator whose flag is shared with the hinge. The
 * behaviour and the hinge get the same animator, which is how a change made by the bench can reach
 * the lid.
 */
#include "items/bench/BenchHallScene.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "items/bench/BenchHall.h"
#include "items/framework/FurnitureScene.h"
#include "items/framework/Hinge.h"

namespace fs = furniturescene;

BenchHall* BuildBenchHall(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house) {
    engine::GameObject* object = fs::Place(layout, section, "BenchHall", house);
    // Kept inactive until everything is connected, so that no component starts work with half its
    // fields set.
    object->SetActive(false);
    const float scale = layout.Number(section, "scale", 1).value_or(1);
    object->transform()->SetLocalScale({scale, scale, 1});
    // Sorting orders build the depth: back -7, box -5, lid -4, creatures 0. While someone hides,
    // the bench raises just the box, to 1.
    auto* back = fs::AddPicture(object, "items/furniture/bench_back", {480, 340}, -7);
    engine::GameObject* front = engine::GameObject::Create("BenchFront", object->transform());
    auto* box = fs::AddPicture(front, "items/furniture/bench_box", {480, 180}, BenchHall::FRONT_ORDER);
    // The lid turns about its left end.
    engine::GameObject* lid = engine::GameObject::Create("BenchLid", object->transform());
    // The pivot {0, 0.5} is the middle of the picture's left edge, and x = -2.4 is the left end of
    // the 4.8 wide outline.
    lid->transform()->SetLocalPosition({-2.4f, 1.75f, -0.01f});
    fs::AddPicture(lid, "items/furniture/bench_lid", {480, 50}, BenchHall::FRONT_ORDER + 1, {0.0f, 0.5f});
    fs::AddOutline(object, {4.8f, 3.4f}, {0, 1.7f});
    auto* bench = object->AddComponent<BenchHall>();
    bench->itemTag = layout.Text(section, "itemTag", "").value_or("");
    bench->renderer = back;
    bench->frontRenderer = box;
    bench->sleepSlots = fs::ReadSlots<SleepSlot>(layout, section, "sleepSlots");
    bench->hideInsideSlots = fs::ReadSlots<GenericSlot>(layout, section, "hideInsideSlots");
    bench->hideBehindSlots = fs::ReadSlots<GenericSlot>(layout, section, "hideBehindSlots");
    auto* animator = object->AddComponent<engine::Animator>();
    // The one state has no motion of its own; the controller is there to carry the flag. Its name
    // must stay "Open", as SetLid uses it.
    animator->SetController(engine::AnimatorController::FromJson(
        {{"parameters", {{{"name", "Open"}, {"type", "bool"}}}}, {"states", {{{"name", "Lid"}, {"length", 1.0}, {"loop", true}}}}},
        layout.source() + " bench"));
    bench->animator = animator;
    auto* hinge = object->AddComponent<Hinge>();
    hinge->animator = animator;
    hinge->target = lid->transform();
    hinge->openAngle = 35;
    // The names must be the registered constants, because the bench compares targets with them.
    fs::AddAction(layout, section, bench, BenchHall::ACTIVATE_SLEEP, 15, {{"ENERGY", 70}});
    fs::AddAction(layout, section, bench, BenchHall::ACTIVATE_HIDE_INSIDE, 18, {{"FUN", 30}});
    fs::AddAction(layout, section, bench, BenchHall::ACTIVATE_HIDE_BEHIND, 18, {{"FUN", 25}});
    object->SetActive(true);
    return bench;
}
