/*
 * Overwrites the raw y or z of a camera's state once the body stage has run, leaving x and other
 * stages alone.
 */
#include "house/camera/LockCameraYZ.h"

#include "engine/core/ComponentTypes.h"

using namespace engine;

static const bool registered = ComponentTypes::Register<LockCameraYZ>("LockCameraYZ");

void LockCameraYZ::PostPipelineStageCallback(VirtualCamera&, CameraStage stage, CameraState& state, float) {
    if (stage != CameraStage::Body) return;
    if (lockY) state.rawPosition.y = posY;
    if (lockZ) state.rawPosition.z = posZ;
}
