#pragma once
#include "engine/core/Behaviour.h"
#include "engine/camera/CameraState.h"

namespace engine {

class VirtualCamera;

/// A component that adjusts the state of the virtual camera on its object after pipeline stages
/// (confiners, locks, zones). Called while enabled, in component order.
class CameraExtension : public Behaviour {
public:
    /// Called after `stage` of `camera`'s pipeline; may change `state`.
    virtual void PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                           float deltaTime) {}
    /// The virtual camera on the same object, or nullptr.
    VirtualCamera* virtualCamera() const;
};

}  // namespace engine
