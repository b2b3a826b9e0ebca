#pragma once
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Object.h"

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
