/*
 * Puts the camera controller's right-hand position on the "Position" output when the flow enters.
 */
#include "story/units/GetRightPosStoryTimeUnit.h"

#include "house/camera/CameraController.h"

void GetRightPosStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    PositionOutput = ValueOutputPort("Position", "Vec3");
}

const engine::ControlOutput* GetRightPosStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    // Stored before OnComplete is returned, so the units that follow can read it.
    flow.SetValue(PositionOutput, engine::FlowValue(CameraController::GetPosOnRight()));
    return OnComplete;
}

static const bool registered = engine::FlowUnitTypes().Register<GetRightPosStoryTimeUnit>("GetRightPosStoryTimeUnit");
