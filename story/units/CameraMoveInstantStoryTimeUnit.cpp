/*
 * Jumps the house camera to the "Position" input, which defaults to the origin, and continues in
 * the same call.
 */
#include "story/units/CameraMoveInstantStoryTimeUnit.h"

#include "house/camera/CameraController.h"

void CameraMoveInstantStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    PositionInput = ValueInputPort("Position", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
}

const engine::ControlOutput* CameraMoveInstantStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    // Without a camera controller the move is skipped and the story still goes on.
    if (CameraController* camera = CameraController::Instance.get())
        camera->InstantMoveCamera(flow.GetValue(PositionInput).AsVec3());
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<CameraMoveInstantStoryTimeUnit>("CameraMoveInstantStoryTimeUnit");
