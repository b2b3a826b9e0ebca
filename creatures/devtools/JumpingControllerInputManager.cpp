/*
 * Keeps a marker under the pointer and, on a press, starts a dynamic jump to that spot unless the
 * creature is already jumping. Without a main camera or a marker the whole update is skipped,
 * presses included.
 */
#include "creatures/devtools/JumpingControllerInputManager.h"

#include "creatures/animation/JumpingController.h"
#include "engine/camera/Camera.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "platform/Log.h"

static const bool registered =
    engine::ComponentTypes::Register<JumpingControllerInputManager>("JumpingControllerInputManager");

void JumpingControllerInputManager::Start() {
    if (controller) controller->Init();
}

void JumpingControllerInputManager::Update() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !debugCircle) return;
    const engine::Vec2 pointer = engine::Input::primaryPointerPosition();
    // The depth is the camera's negated z, so a camera at z = -10 passes 10; z is then overwritten
    // with -1.
    engine::Vec3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, -camera->transform()->position().z});
    world.z = -1;
    debugCircle->SetPosition(world);
    if (controller && !controller->isJumping && engine::Input::primaryPointerPressed())
        controller->JumpToDynamic(world, 0, JumpLandingType::Any, false, nullptr,
                                  [] { platform::Log::Info("groundHit"); }, false);
}
