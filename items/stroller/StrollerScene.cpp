/*
 * Builds a pram from its layout section: a frame, a basket that rocks above it and the component
 * that runs sleeping and rocking. The stroller and the rocker share one animator. The stroller
 * writes the swing count into it, the graph moves between resting and swinging by that count, and
 * the rocker is bound to the swinging state and the basket. The graph's event leads back to the
 * stroller, which lowers the count.
 */
#include "items/stroller/StrollerScene.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "items/framework/FurnitureScene.h"
#include "items/framework/Rocker.h"
#include "items/stroller/Stroller.h"

namespace fs = furniturescene;

namespace {
constexpr double kSwingSeconds = 1.4;

/// The pram swings while "MovementLoops" is above 0; each swing ends with `OnAnimationLoopComplete`.
nlohmann::json SwingGraph() {
    // For a whole number exactly one of "above 0" and "below 1" holds, so the two transitions
    // never compete. The event comes at 1.4 * 0.99 = 1.386 seconds, just before the loop's end, so
    // the count is lowered before another swing begins.
    return {{"parameters", {{{"name", Stroller::ANIMATION_LOOP_PARAM}, {"type", "int"}}}},
            {"defaultState", "Idle"},
            {"states",
             {{{"name", "Idle"}, {"length", 1.0}, {"loop", true}},
              {{"name", "Swing"}, {"length", kSwingSeconds}, {"loop", true},
               {"events", {{{"time", kSwingSeconds * 0.99}, {"function", "OnAnimationLoopComplete"}}}}}}},
            {"transitions",
             {{{"from", "Idle"}, {"to", "Swing"}, {"conditions", {{{"parameter", Stroller::ANIMATION_LOOP_PARAM}, {"greater", 0}}}}},
              {{"from", "Swing"}, {"to", "Idle"}, {"conditions", {{{"parameter", Stroller::ANIMATION_LOOP_PARAM}, {"less", 1}}}}}}}};
}
}  // namespace

Stroller* BuildStroller(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house) {
    engine::GameObject* object = fs::Place(layout, section, "Stroller", house);
    // Stays inactive until the last step, so that its components do not run with half their fields
    // set.
    object->SetActive(false);
    const float scale = layout.Number(section, "scale", 1).value_or(1);
    engine::GameObject* frame = engine::GameObject::Create("StrollerFrame", object->transform());
    frame->transform()->SetLocalScale({scale, scale, 1});
    auto* picture = fs::AddPicture(frame, "items/furniture/stroller_frame", {360, 340}, -7);
    // The basket rocks about its axle over the wheels; a sleeper rides in it.
    engine::GameObject* basket = engine::GameObject::Create("StrollerBasket", object->transform());
    // The height follows the scale, but the basket itself keeps scale 1, since sleepers ride on
    // it; the pictures beneath it are scaled instead. At scale 2 it sits at height 2.4.
    basket->transform()->SetLocalPosition({0, 1.2f * scale, 0});
    engine::GameObject* basketArt = engine::GameObject::Create("StrollerBasketPicture", basket->transform());
    basketArt->transform()->SetLocalScale({scale, scale, 1});
    fs::AddPicture(basketArt, "items/furniture/stroller_basket", {300, 200}, -6, {0.5f, 0.1f});
    engine::GameObject* hood = engine::GameObject::Create("StrollerHoodPicture", basket->transform());
    hood->transform()->SetLocalScale({scale, scale, 1});
    hood->transform()->SetLocalPosition({0, 0, -0.4f});
    fs::AddPicture(hood, "items/furniture/stroller_front", {300, 200}, -4, {0.5f, 0.1f});
    fs::AddOutline(object, {3.4f * scale, 3.2f * scale}, {0, 1.6f * scale});
    auto* stroller = object->AddComponent<Stroller>();
    stroller->itemTag = layout.Text(section, "itemTag", "").value_or("");
    stroller->renderer = picture;
    stroller->parentingTransform = basket->transform();
    stroller->sleepSlots = fs::ReadSlots<SleepSlot>(layout, section, "sleepSlots");
    stroller->swingSlots = fs::ReadSlots<GenericSlot>(layout, section, "swingSlots");
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::FromJson(SwingGraph(), layout.source() + " stroller"));
    stroller->animator = animator;
    auto* rocker = object->AddComponent<Rocker>();
    rocker->animator = animator;
    rocker->target = basket->transform();
    // Must match the state's name in `SwingGraph`, or the basket would not rock during a swing.
    rocker->rockingStates = {"Swing"};
    rocker->amplitude = 9;
    fs::AddAction(layout, section, stroller, Stroller::ACTIVATE_SLEEP, 15, {{"ENERGY", 80}});
    fs::AddAction(layout, section, stroller, Stroller::ACTIVATE_SWING, 20, {{"FUN", 20}, {"SOCIAL", 20}});
    object->SetActive(true);
    return stroller;
}
