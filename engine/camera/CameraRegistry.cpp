#include "engine/camera/CameraRegistry.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

namespace {
template <class T> void AddUnique(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (const Ref<T>& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}
template <class T> void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}
}  // namespace

void CameraRegistry::AddCamera(Camera* camera) { AddUnique(cameras_, camera); }
void CameraRegistry::RemoveCamera(Camera* camera) { RemoveItem(cameras_, camera); }

std::vector<Camera*> CameraRegistry::Cameras() const {
    std::vector<Camera*> live;
    for (const Ref<Camera>& r : cameras_)
        if (Camera* c = r.get(); c && c->isActiveAndEnabled()) live.push_back(c);
    std::sort(live.begin(), live.end(), [](Camera* a, Camera* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return live;
}

void CameraRegistry::AddVirtualCamera(VirtualCamera* camera) {
    camera->activation_ = nextActivation_++;
    AddUnique(virtualCameras_, camera);
}

void CameraRegistry::RemoveVirtualCamera(VirtualCamera* camera) { RemoveItem(virtualCameras_, camera); }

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
