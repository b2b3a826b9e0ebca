/*
 * Looks the virtual camera up anew on each call, so no pointer is cached.
 */
#include "engine/camera/CameraExtension.h"

#include "engine/core/GameObject.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

VirtualCamera* CameraExtension::virtualCamera() const { return GetComponent<VirtualCamera>(); }

}  // namespace engine
