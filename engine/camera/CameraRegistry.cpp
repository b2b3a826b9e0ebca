/*
 * Keeps the lists of cameras and virtual cameras, chooses the live virtual camera and runs the
 * render stage. The number stamped on a virtual camera when it is added later settles ties in
 * HighestPriority.
 */
#include "engine/camera/CameraRegistry.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"

namespace engine {

void CameraRegistry::AddCamera(Camera* camera) { cameras_.Add(camera); }
void CameraRegistry::RemoveCamera(Camera* camera) { cameras_.Remove(camera); }

std::vector<Camera*> CameraRegistry::Cameras() const { return cameras_.LiveInOrder(); }

void CameraRegistry::AddVirtualCamera(VirtualCamera* camera) {
    // A camera added again gets a fresh number, so it wins ties against those of equal priority
    // added earlier.
    camera->activation_ = nextActivation_++;
    virtualCameras_.Add(camera);
}

void CameraRegistry::RemoveVirtualCamera(VirtualCamera* camera) { virtualCameras_.Remove(camera); }

namespace {

// Calls a render hook on the enabled behaviours of the camera's object; hooks may switch the
// camera off or destroy things, so it works over live references.
template <class Hook>
void RenderHooks(const Ref<Camera>& camera, const char* name, Hook hook) {
    if (!camera) return;
    // Receivers are gathered before the first call, so a hook can change the component list
    // without upsetting the loop. A behaviour added by a hook waits for the next pass.
    std::vector<Ref<Behaviour>> receivers;
    for (auto& c : camera->gameObject()->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
    for (auto& ref : receivers)
        if (Behaviour* b = ref.get(); b && b->isActiveAndEnabled()) CallGuarded(b, name, [&] { hook(b); });
}

}  // namespace

void CameraRegistry::OnRender() {
    std::vector<Ref<Camera>> cameras;
    for (Camera* camera : Camera::allCameras()) cameras.emplace_back(camera);
    for (const Ref<Camera>& camera : cameras) {
        if (!camera || !camera->isActiveAndEnabled()) continue;
        RenderHooks(camera, "OnPreRender", [](Behaviour* b) { b->OnPreRender(); });
        // Checked again because a pre-render hook may have disabled or destroyed the camera. The
        // post-render hooks still run for a camera that was merely disabled.
        if (camera && camera->isActiveAndEnabled() && camera->targetTexture) camera->Render();
        RenderHooks(camera, "OnPostRender", [](Behaviour* b) { b->OnPostRender(); });
    }
}

VirtualCamera* CameraRegistry::HighestPriority() const {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& r : virtualCameras_) {
        VirtualCamera* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // With priorities 10, 10 and 5 and activation numbers 3, 7 and 9, the camera with number 7
        // wins.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationSequence() > best->activationSequence()))
            best = c;
    }
    return best;
}

}  // namespace engine
