#include "engine/camera/CameraRegistry.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

void CameraRegistry::AddCamera(Camera* camera) { cameras_.Add(camera); }
void CameraRegistry::RemoveCamera(Camera* camera) { cameras_.Remove(camera); }

std::vector<Camera*> CameraRegistry::Cameras() const { return cameras_.LiveInOrder(); }

void CameraRegistry::AddVirtualCamera(VirtualCamera* camera) {
    camera->activation_ = nextActivation_++;
    virtualCameras_.Add(camera);
}

void CameraRegistry::RemoveVirtualCamera(VirtualCamera* camera) { virtualCameras_.Remove(camera); }

VirtualCamera* CameraRegistry::HighestPriority() const {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& r : virtualCameras_) {
        VirtualCamera* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationSequence() > best->activationSequence()))
            best = c;
    }
    return best;
}

}  // namespace engine
