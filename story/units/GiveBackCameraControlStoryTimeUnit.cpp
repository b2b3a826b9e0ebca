#include "story/units/GiveBackCameraControlStoryTimeUnit.h"

#include "house/camera/CameraController.h"

void GiveBackCameraControlStoryTimeUnit::Definition() { BaseUnit::Definition(); }

const engine::ControlOutput* GiveBackCameraControlStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    if (CameraController* camera = CameraController::Instance.get()) camera->SwapToStandardCam(true);
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<GiveBackCameraControlStoryTimeUnit>("GiveBackCameraControlStoryTimeUnit");
