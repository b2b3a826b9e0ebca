/*
 * Places the object once through the main camera and offers it to the closest touch, then copies
 * the target's position in each Update for as long as there is one.
 */
#include "screens/UIWorldPositionFollower.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/touch/TouchInput.h"

void UIWorldPositionFollower::SetFollow(engine::Transform* target) {
    followTarget = target;
    // A null target ends the following but leaves the object where it is; StopFollow is what
    // removes it.
    if (!target) return;
    engine::Vec3 point = target->position();
    if (engine::Camera* camera = engine::Camera::main()) transform()->SetPosition(camera->ScreenToWorldPoint(point));
    if (TouchControls* touches = TouchControls::Instance.get())
        if (auto touch = touches->GetClosestTouch({point.x, point.y})) touches->AssignDragObjectToTouch(*touch, transform());
}

void UIWorldPositionFollower::StopFollow() { engine::Destroy(gameObject()); }

void UIWorldPositionFollower::Update() {
    if (engine::Transform* target = followTarget.get()) transform()->SetPosition(target->position());
}
