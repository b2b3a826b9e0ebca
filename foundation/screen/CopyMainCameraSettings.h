#pragma once
#include "engine/core/Behaviour.h"
#include "engine/camera/Camera.h"
#include "engine/core/Object.h"

/// Keeps a second camera's zoom equal to the main camera's.
class CopyMainCameraSettings : public engine::Behaviour {
public:
    /// Copy the orthographic size every frame.
    bool copySize = false;
    /// The camera on this object, taken on the first frame.
    engine::Ref<engine::Camera> thisCamera;

    void Start() override;
    void Update() override;
};
