#pragma once
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Object.h"
#include "engine/core/RefList.h"

namespace engine {

class Camera;
class VirtualCamera;

/// The engine's enabled cameras and virtual cameras, for the main-camera lookup and the rig's
/// choice of live camera.
class CameraRegistry final : public EngineModule {
public:
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    /// Enabled cameras with active objects, in creation order.
    std::vector<Camera*> Cameras() const;

    /// Registers an enabled virtual camera and stamps it as the most recently activated.
    void AddVirtualCamera(VirtualCamera* camera);
    void RemoveVirtualCamera(VirtualCamera* camera);
    /// The live choice: the highest priority among enabled virtual cameras, ties to the most
    /// recently activated; nullptr when there is none.
    VirtualCamera* HighestPriority() const;

    /// The render stage of the cameras: for each enabled camera in depth order, the pre-render
    /// hooks of its object's behaviours, its render when it has a target texture, then the
    /// post-render hooks.
    void OnRender() override;

private:
    RefList<Camera> cameras_;
    RefList<VirtualCamera> virtualCameras_;
    long long nextActivation_ = 1;
};

}  // namespace engine
