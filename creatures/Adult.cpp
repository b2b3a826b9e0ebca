/*
 * Narrows a grown animal to its last stage by overriding how it starts, walks, eats and is
 * dropped, and leaves the common work to GrownAnimal. A released drag is offered to one taker
 * after another: an action under the creature or the floor ray, then a door behind it, and finally
 * the plain fall. The first taker ends the chain, so the order decides who wins when several
 * overlap.
 */
#include "creatures/Adult.h"

#include "creatures/ICreatureDoor.h"
#include "creatures/IDepthScaling.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenManager.h"
#include "foundation/common/HouseFloor.h"

// The base goes first because CalculateChangeValue looks the active time up by animalKey.
void Adult::Init(const std::string& key) {
    GrownAnimal::Init(key);
    SetNeedValue(ANIMAL_NEEDS::ENERGY, 100);
    SetNeedValue(ANIMAL_NEEDS::HUNGER, 100);
    CalculateChangeValue();
}

void Adult::WalkTo(engine::Vec3 target, MoveCallback callback, bool animate, bool staticPosition,
                   float movementSpeed) {
    // The caller's y is discarded: the height follows from z, and the area check must see the
    // corrected point.
    target.y = housefloor::GetFloorYFromZ(target.z);
    if (IsAreaAccessible(target)) {
        GrownAnimal::WalkTo(target, std::move(callback), animate, staticPosition, movementSpeed);
        return;
    }
    // A refused walk reports false within this very call, so callers must be ready for the
    // callback before WalkTo returns.
    if (callback) callback(false);
}

void Adult::EatFood(const std::string& foodKey, Callback callback) {
    ActivateAttachment(AttachmentData{"food", "food", foodKey});
    GrownAnimal::EatFood(foodKey, std::move(callback));
}

bool Adult::EnterDoor(engine::GameObject* hit) {
    auto* door = hit->GetComponent<ICreatureDoor>();
    return door && door->TakeAdult(animalKey);
}

// Casts from the adult along +z through everything on the mask, triggers included, and skips
// colliders whose door is missing or declines. Only an accepted adult is shrunk.
bool Adult::DropOnDoor() {
    const int mask = engine::Layers::GetMask({"BackgroundRaycastable"});
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(transform()->position(), {0, 0, 1},
                                                                     engine::Mathf::Infinity, mask,
                                                                     engine::QueryTriggerInteraction::Collide)) {
        if (!hit.collider || !EnterDoor(hit.collider->gameObject())) continue;
        // Depth scaling goes off before the tween, as both would otherwise work on the same scale.
        if (auto* scaler = GetComponent<IDepthScaling>()) scaler->SetDepthScalingEnabled(false);
        engine::TweenDef def;
        def.duration = DOOR_SHRINK_TIME;
        engine::TweenManager::Current().Scale(transform(), engine::Vec3::zero(), def);
        return true;
    }
    return false;
}

void Adult::OnDragEnd(engine::Vec3) {
    engine::GameObject* below = nullptr;
    if (!BeginDrop(below)) return;
    // The tutorial can block item drops and door drops independently; with both blocked the
    // creature still falls.
    if (!TutorialBlocksItemDrop()) {
        // The floor ray is only the fallback of an empty point query for adults.
        if (below ? DropOnActions(below) : DropOnFloorRay()) return;
    }
    if (!TutorialBlocksDoorDrop() && DropOnDoor()) return;
    FallToFloor();
}
