/*
 * Moves the Camera on the same object to where the highest-priority virtual camera wants it, from
 * LateUpdate or by a direct ManualUpdate() call, writing position and orthographic size but not
 * rotation.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Engine.h"
#include "engine/camera/VirtualCamera.h"
#include "platform/Log.h"

namespace engine {

Camera* CameraBrain::OutputCamera() const { return GetComponent<Camera>(); }

void CameraBrain::LateUpdate() {
    if (updateMethod == BrainUpdateMethod::LateUpdate) ManualUpdate();
}

void CameraBrain::ManualUpdate() {
    Camera* camera = OutputCamera();
    if (!camera) {
        // Logged once, not on every update.
        if (!warnedNoCamera_)
            platform::Log::Error("CameraBrain(" + name() + ") - needs a Camera on the same object; nothing to drive.");
        warnedNoCamera_ = true;
        return;
    }
    VirtualCamera* live = Engine::Current().Module<CameraRegistry>().HighestPriority();
    // Stored even when null; the camera then keeps its last position and size.
    live_ = live;
    if (!live) return;
    CameraState state = live->UpdateCameraState(camera->aspect(), Engine::Current().time().deltaTime);
    camera->transform()->SetPosition(state.finalPosition());
    camera->orthographicSize = state.orthographicSize;
}

}  // namespace engine
