#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class VirtualCamera;

/// When a brain updates its camera.
enum class BrainUpdateMethod {
    /// By itself, in its LateUpdate (late in that stage).
    LateUpdate,
    /// Only when ManualUpdate is called.
    ManualUpdate,
};

/// Drives the Camera on its object from the live virtual camera: the highest priority among the
/// enabled ones, ties to the most recently activated. Changes of live camera are cuts.
class CameraBrain : public Behaviour {
public:
    BrainUpdateMethod updateMethod = BrainUpdateMethod::LateUpdate;

    /// Picks the live virtual camera, runs its pipeline and moves the camera (position and
    /// orthographic size). Call once per frame.
    void ManualUpdate();
    /// The virtual camera that was live at the last update, or nullptr.
    VirtualCamera* ActiveVirtualCamera() const { return live_.get(); }
    /// Whether `camera` was live at the last update.
    bool IsLive(const VirtualCamera* camera) const { return camera && live_.get() == camera; }
    /// The camera on the same object, or nullptr.
    Camera* OutputCamera() const;

    int ExecutionOrder() const override { return 1000; }
    void LateUpdate() override;

private:
    Ref<VirtualCamera> live_;
    bool warnedNoCamera_ = false;
};

}  // namespace engine
