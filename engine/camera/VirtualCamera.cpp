/*
 * Builds a virtual camera's state for one output view and enters the camera in the CameraRegistry
 * while it is enabled. One CameraState starts from the object's position and the lens, then goes
 * by reference through the body, the extensions and the noise, so each stage sees what the earlier
 * ones left. The resulting raw position goes back to the object, so the next update starts where
 * this one ended.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraExtension.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Engine.h"

namespace engine {

CameraFramingBody& VirtualCamera::AddFramingBody() {
    if (!body_) body_ = std::make_unique<CameraFramingBody>();
    return *body_;
}

CameraNoise& VirtualCamera::AddNoise() {
    if (!noise_) noise_ = std::make_unique<CameraNoise>();
    return *noise_;
}

void VirtualCamera::RunExtensions(CameraStage stage, CameraState& state, float deltaTime) {
    // Components are looked up on each call, so an extension added or switched off between stages
    // counts from the next stage on.
    for (CameraExtension* extension : gameObject()->GetComponents<CameraExtension>())
        if (extension->isActiveAndEnabled())
            extension->PostPipelineStageCallback(*this, stage, state, deltaTime);
}

CameraState VirtualCamera::UpdateCameraState(float aspect, float deltaTime) {
    CameraState state;
    state.rawPosition = transform()->position();
    state.orthographicSize = lens.orthographicSize;
    state.aspect = aspect;
    if (body_) body_->MutateCameraState(*this, state);
    RunExtensions(CameraStage::Body, state, deltaTime);
    RunExtensions(CameraStage::Aim, state, deltaTime);
    if (noise_) noise_->MutateCameraState(state, deltaTime);
    RunExtensions(CameraStage::Noise, state, deltaTime);
    RunExtensions(CameraStage::Finalize, state, deltaTime);
    transform()->SetPosition(state.rawPosition);
    state_ = state;
    return state;
}

void VirtualCamera::OnEnable() { Engine::Current().Module<CameraRegistry>().AddVirtualCamera(this); }

void VirtualCamera::OnDisable() {
    // A missing registry is skipped here, while OnEnable needs one.
    if (auto* registry = Engine::Current().FindModule<CameraRegistry>()) registry->RemoveVirtualCamera(this);
}

}  // namespace engine
