/*
 * Puts the camera controller's left-hand position on the "Position" output when the flow enters.
 */
#include "story/units/GetLeftPosStoryTimeUnit.h"

#include "house/camera/CameraController.h"

void GetLeftPosStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    PositionOutput = ValueOutputPort("Position", "Vec3");
}

const engine::ControlOutput* GetLeftPosStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    // Stored before OnComplete is returned, so the units that follow can read it.
    flow.SetValue(PositionOutput, engine::FlowValue(CameraController::GetPosOnLeft()));
    return OnComplete;
}

static const bool registered = engine::FlowUnitTypes().Register<GetLeftPosStoryTimeUnit>("GetLeftPosStoryTimeUnit");
