/*
 * Pins an object to the floor under a followed transform: x and z are copied at each update, y
 * comes from the floor height at that z, and the object is destroyed once the target is gone.
 */
#include "creatures/animation/ShadowController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/common/HouseFloor.h"

void ShadowController::Init(engine::Transform* follow, const std::string& name) {
    gameObject()->SetName(name + SHADOW_NAME_SUFFIX);
    transformToFollow = follow;
    initialised = true;
}

void ShadowController::Update() {
    // Before Init the target is null too, and must not count as gone.
    if (!initialised) return;
    engine::Transform* follow = transformToFollow.get();
    if (!follow) {
        engine::Destroy(gameObject());
        return;
    }
    const engine::Vec3 p = follow->position();
    lastPosition = {p.x, housefloor::GetFloorYFromZ(p.z), p.z};
    transform()->SetPosition(lastPosition);
    transform()->SetRotation(engine::Quat::identity());
}
