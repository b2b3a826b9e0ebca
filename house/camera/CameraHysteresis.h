#pragma once
#include "engine/camera/CameraExtension.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
}

/// Lets a follow camera stand still after a finger scroll: the dead zone opens to the whole view
/// width until the dragged object enters the trigger zone on the camera's own object.
class CameraHysteresis : public engine::CameraExtension {
public:
    /// The normal dead zone is in force.
    bool deadZoneActive = true;

    /// Opens the dead zone to the whole view width and arms the trigger zone.
    void DeactivateDeadZone();
    /// Gives the authored dead-zone width back and disarms the trigger zone.
    void ActivateDeadZone();

    float deadZoneWidth() const { return deadZoneWidth_; }

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void PostPipelineStageCallback(engine::VirtualCamera& camera, engine::CameraStage stage,
                                   engine::CameraState& state, float deltaTime) override {}

private:
    void EnsureStarted();
    engine::Ref<engine::Collider> collider_;
    float deadZoneWidth_ = 0;
    bool started_ = false;
};
