/*
 * Finds the virtual camera by a component lookup on each call.
 */
#include "engine/CameraExtension.h"

#include "engine/GameObject.h"
#include "engine/VirtualCamera.h"

namespace engine {

VirtualCamera* CameraExtension::virtualCamera() const { return GetComponent<VirtualCamera>(); }

}  // namespace engine
