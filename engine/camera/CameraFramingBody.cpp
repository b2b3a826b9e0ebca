/*
 * Turns the follow target into a new raw camera position, one axis at a time. A target group first
 * sets the orthographic size, which must happen before framing because Frame measures in fractions
 * of the view. Without a target, or with an empty group, the state stays as it was.
 */
#include "engine/camera/CameraFramingBody.h"

#include <algorithm>

#include "engine/camera/CameraTargetGroup.h"
#include "engine/core/GameObject.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

namespace {
// New camera coordinate on one axis so the target's view fraction lies in [low, high].
float Frame(float camera, float target, float halfSize, float centre, float zone) {
    float half = Mathf::Clamp(zone, 0.0f, 2.0f) * 0.5f;
    float low = centre - half, high = centre + half;
    // Camera 0, target 8 and half size 10 give fraction 0.9. If high is 0.7, the camera moves to 8
    // - 0.2 * 20 = 4, which puts the target exactly at 0.7.
    float fraction = 0.5f + (target - camera) / (2.0f * halfSize);
    if (fraction < low) return target - (low - 0.5f) * 2.0f * halfSize;
    if (fraction > high) return target - (high - 0.5f) * 2.0f * halfSize;
    return camera;
}
}  // namespace

void CameraFramingBody::MutateCameraState(const VirtualCamera& camera, CameraState& state) const {
    Transform* follow = camera.follow();
    if (!follow) return;
    Vec3 target;
    if (auto* group = follow->gameObject()->GetComponent<CameraTargetGroup>()) {
        if (group->IsEmpty()) return;
        Bounds box = group->BoundingBox();
        float fit = std::max(box.extents.y, box.extents.x / state.aspect);
        state.orthographicSize = Mathf::Clamp(fit, minimumOrthoSize, maximumOrthoSize);
        target = box.center;
    } else {
        target = follow->position();
    }
    target += trackedObjectOffset;
    if (state.orthographicSize <= 0 || state.aspect <= 0) return;
    state.rawPosition.x =
        Frame(state.rawPosition.x, target.x, state.orthographicSize * state.aspect, screenX, deadZoneWidth);
    state.rawPosition.y = Frame(state.rawPosition.y, target.y, state.orthographicSize, screenY, deadZoneHeight);
}

}  // namespace engine
