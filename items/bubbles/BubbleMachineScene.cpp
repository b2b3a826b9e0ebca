/*
 * Assembles a bubble machine for the house from one layout section. The object tree is built
 * first: a body holding the picture and the wheel, and a separate pool for bubbles. The
 * BubbleMachine component then receives pointers to those parts and its tuning values, followed by
 * the animator and the action. The object is inactive throughout and switched on as the last step,
 * so a new setting has to be written before that point.
 */
#include "items/bubbles/BubbleMachineScene.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "items/bubbles/BubbleMachine.h"
#include "items/framework/FurnitureScene.h"

namespace fs = furniturescene;

BubbleMachine* BuildBubbleMachine(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house) {
    engine::GameObject* object = fs::Place(layout, section, "BubbleMachine", house);
    // Stays inactive until the parts and fields below are in place; switched on earlier, the
    // machine could run with null transforms and no animator.
    object->SetActive(false);
    const float scale = layout.Number(section, "scale", 1).value_or(1);
    engine::GameObject* body = engine::GameObject::Create("BubbleMachineBody", object->transform());
    engine::GameObject* art = engine::GameObject::Create("BubbleMachinePicture", body->transform());
    // The scale sits on the picture's own object and not on body, so other children of body have
    // to apply it themselves.
    art->transform()->SetLocalScale({scale, scale, 1});
    auto* picture = fs::AddPicture(art, "items/furniture/bubble_machine", {320, 340}, -6);
    // The runner's wheel on the machine's side, turning while a creature runs.
    engine::GameObject* wheel = engine::GameObject::Create("BubbleMachineWheel", body->transform());
    // The offset is multiplied by hand because body carries no scale: a scale of 2 puts the wheel
    // at x -1.1 and y 2.5, while z stays -0.05.
    wheel->transform()->SetLocalPosition({-0.55f * scale, 1.25f * scale, -0.05f});
    engine::GameObject* wheelArt = engine::GameObject::Create("BubbleMachineWheelPicture", wheel->transform());
    wheelArt->transform()->SetLocalScale({scale, scale, 1});
    fs::AddPicture(wheelArt, "items/furniture/bubble_machine_wheel", {200, 200}, -5, {0.5f, 0.5f});
    fs::AddOutline(object, {3.2f * scale, 3.4f * scale}, {0, 1.7f * scale});
    // Hangs under object and not under body, so moving body, the bounceTransform, does not carry
    // the bubbles along.
    engine::GameObject* pool = engine::GameObject::Create("Bubbles", object->transform());

    auto* machine = object->AddComponent<BubbleMachine>();
    machine->itemTag = layout.Text(section, "itemTag", "").value_or("");
    machine->_machineKey = layout.Text(section, "machineKey", machine->_machineKey).value_or(machine->_machineKey);
    machine->renderer = picture;
    machine->bounceTransform = body->transform();
    machine->wheelTransform = wheel->transform();
    machine->bubblePoolTransform = pool->transform();
    if (const nlohmann::json* place = layout.Section(section, "slot", false)) fs::ReadSlot(layout, *place, machine->fpmSlot);
    machine->bubbleOffset = layout.Vector3(section, "bubbleOffset", machine->bubbleOffset).value_or(machine->bubbleOffset);
    machine->bubbleSpawnDelay = layout.Number(section, "spawnDelay", machine->bubbleSpawnDelay).value_or(machine->bubbleSpawnDelay);
    machine->bubbleLifetime = layout.Number(section, "bubbleLifetime", machine->bubbleLifetime).value_or(machine->bubbleLifetime);
    // The cast cuts off a fraction: 3.9 in the layout gives 3.
    machine->clickBubbleSpawnAmount = static_cast<int>(
        layout.Number(section, "clickBubbles", static_cast<float>(machine->clickBubbleSpawnAmount)).value_or(0));
    machine->clickBubbleSpawnInterval =
        layout.Number(section, "clickInterval", machine->clickBubbleSpawnInterval).value_or(machine->clickBubbleSpawnInterval);
    machine->givenCurrency = layout.Text(section, "givenCurrency", machine->givenCurrency).value_or(machine->givenCurrency);
    machine->bubbleReward = layout.Text(section, "bubbleReward", machine->bubbleReward).value_or(machine->bubbleReward);
    // Derived from bubbleReward, so it has to follow the line that reads it: "Star" gives
    // "Sprites/Currencies/Star".
    machine->bubbleRewardArt = "Sprites/Currencies/" + machine->bubbleReward;
    machine->rewardAfterBubbleMachineTimerEnds = layout.Flag(section, "rewardAtEnd", true).value_or(true);
    // Without this section the sounds keep the values the component was constructed with.
    if (const nlohmann::json* sounds = layout.Section(section, "sounds", false)) {
        machine->wheelActive = layout.Sound(*sounds, "wheel").value_or(SoundItem{});
        machine->wheelStopping = layout.Sound(*sounds, "wheelStop").value_or(SoundItem{});
        machine->machineJump = layout.Sound(*sounds, "jump").value_or(SoundItem{});
        machine->machineLand1 = layout.Sound(*sounds, "land1").value_or(SoundItem{});
        machine->machineLand2 = layout.Sound(*sounds, "land2").value_or(SoundItem{});
    }
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::FromJson(fs::BounceGraph("AnimationEndEvent"), layout.source() + " bubble machine"));
    machine->animator = animator;
    fs::AddAction(layout, section, machine, BubbleMachine::ACTIVATE_FPM, 8, {{"FUN", 20}});
    object->SetActive(true);
    return machine;
}
