/*
 * Assembles a rocking armchair from a layout section: a scene object with its pictures, an
 * Armchair component, and an Animator and a Rocker that work as a pair. Armchair sets animator
 * parameters, the graph built here turns them into states, and Rocker moves the chair's body
 * during the states listed for it. Parameter, state and event names therefore have to agree
 * between the graph and the components. The object stays inactive until everything is wired.
 */
#include "items/armchair/ArmchairScene.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "items/armchair/Armchair.h"
#include "items/framework/FurnitureScene.h"
#include "items/framework/Rocker.h"

namespace fs = furniturescene;

namespace {
// Both swing states share this length, so a single swing keeps the pace of the endless one. While
// Swing loops, its event at time 0 comes round every 1.6 s.
constexpr double kSwingSeconds = 1.6;

/// "Swinging" rocks the chair on and on, calling `PlaySwingAnimation` at each swing;
/// "SwingTrigger" rocks it once.
nlohmann::json SwingGraph() {
    // The trigger leads out of Idle only. SwingOnce falls back to Idle once it has played through,
    // unless Swinging turns true, which passes it on to the endless Swing.
    return {{"parameters", {{{"name", "Swinging"}, {"type", "bool"}}, {{"name", "SwingTrigger"}, {"type", "trigger"}}}},
            {"defaultState", "Idle"},
            {"states",
             {{{"name", "Idle"}, {"length", 1.0}, {"loop", true}},
              {{"name", "Swing"}, {"length", kSwingSeconds}, {"loop", true},
               {"events", {{{"time", 0.0}, {"function", "PlaySwingAnimation"}}}}},
              {{"name", "SwingOnce"}, {"length", kSwingSeconds}}}},
            {"transitions",
             {{{"from", "Idle"}, {"to", "Swing"}, {"conditions", {{{"parameter", "Swinging"}, {"equals", true}}}}},
              {{"from", "SwingOnce"}, {"to", "Swing"}, {"conditions", {{{"parameter", "Swinging"}, {"equals", true}}}}},
              {{"from", "Swing"}, {"to", "Idle"}, {"conditions", {{{"parameter", "Swinging"}, {"equals", false}}}}},
              {{"from", "Idle"}, {"to", "SwingOnce"}, {"conditions", {{{"parameter", "SwingTrigger"}}}}},
              {{"from", "SwingOnce"}, {"to", "Idle"}, {"exitTime", 1.0}}}}};
}
}  // namespace

Armchair* BuildArmchair(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house) {
    engine::GameObject* object = fs::Place(layout, section, "Armchair", house);
    object->SetActive(false);
    const float scale = layout.Number(section, "scale", 1).value_or(1);
    fs::AddPicture(object, "items/furniture/armchair_shadow", {440 * scale, 60 * scale}, -7, {0.5f, 0.35f});
    // The chair rocks about the middle of its rockers; a sleeper rides on it.
    engine::GameObject* body = engine::GameObject::Create("ArmchairBody", object->transform());
    engine::GameObject* art = engine::GameObject::Create("ArmchairPicture", body->transform());
    // The scale goes on the picture alone. The body keeps a scale of 1, so it does not resize the
    // sleeper it carries.
    art->transform()->SetLocalScale({scale, scale, 1});
    auto* picture = fs::AddPicture(art, "items/furniture/armchair", {440, 400}, -6);
    // The upward offset is half the height: at scale 2 the outline is 8.8 by 8 and is shifted up
    // by 4.
    fs::AddOutline(object, {4.4f * scale, 4.0f * scale}, {0, 2.0f * scale});
    auto* chair = object->AddComponent<Armchair>();
    chair->itemTag = layout.Text(section, "itemTag", "").value_or("");
    chair->renderer = picture;
    chair->armchairBodyTransform = body->transform();
    chair->sleepSlots = fs::ReadSlots<SleepSlot>(layout, section, "sleepSlots");
    chair->swingSlots = fs::ReadSlots<GenericSlot>(layout, section, "swingSlots");
    chair->swingSound = layout.Sound(section, "swingSound").value_or(SoundItem{});
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::FromJson(SwingGraph(), layout.source() + " armchair"));
    chair->animator = animator;
    auto* rocker = object->AddComponent<Rocker>();
    rocker->animator = animator;
    rocker->target = body->transform();
    // These names must match the swing states in SwingGraph. Idle is left out, so the body does
    // not rock there.
    rocker->rockingStates = {"Swing", "SwingOnce"};
    rocker->amplitude = 7;
    fs::AddAction(layout, section, chair, Armchair::ACTIVATE_SLEEP, 20, {{"ENERGY", 90}});
    fs::AddAction(layout, section, chair, Armchair::ACTIVATE_SWING, 25, {{"FUN", 25}, {"SOCIAL", 20}});
    object->SetActive(true);
    return chair;
}
