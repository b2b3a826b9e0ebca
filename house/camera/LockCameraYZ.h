#pragma once
#include "engine/camera/CameraExtension.h"

/// Pins a virtual camera's height and/or depth after its body stage.
class LockCameraYZ : public engine::CameraExtension {
public:
    /// Pin the camera's height to posY.
    bool lockY = false;
    float posY = 0;
    /// Pin the camera's depth to posZ.
    bool lockZ = false;
    float posZ = -10;

    void PostPipelineStageCallback(engine::VirtualCamera& camera, engine::CameraStage stage,
                                   engine::CameraState& state, float deltaTime) override;
};
