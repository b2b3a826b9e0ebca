/*
 * Asks the camera service for a point and puts it on the output port, then goes on in the same
 * call.
 */
#include "story/units/transform/GetLeftPosStoryTimeUnit.h"

#include "story/units/base/StoryTimeWorld.h"

void GetLeftPosStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    PositionOutput = ValueOutputPort("Position", "Vec3");
}

const engine::ControlOutput* GetLeftPosStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    IStoryCamera* camera = engine::Service<IStoryCamera>::Get();
    // Without a camera the output is a default Vec3, so later units still find a value.
    flow.SetValue(PositionOutput, engine::FlowValue(camera ? camera->PositionLeftOfScreen() : engine::Vec3{}));
    return OnComplete;
}

static const bool registered = engine::FlowUnitTypes().Register<GetLeftPosStoryTimeUnit>("GetLeftPosStoryTimeUnit");
