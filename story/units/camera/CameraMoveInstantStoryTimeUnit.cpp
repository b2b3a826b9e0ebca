/*
 * Places the camera and leaves by OnComplete in the same flow, since the move has no duration to
 * wait for. The position port is read only when a camera service is registered; without one the
 * story simply goes on.
 */
#include "story/units/camera/CameraMoveInstantStoryTimeUnit.h"

#include "story/units/base/StoryTimeWorld.h"

void CameraMoveInstantStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    PositionInput = ValueInputPort("Position", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
}

const engine::ControlOutput* CameraMoveInstantStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    if (IStoryCamera* camera = engine::Service<IStoryCamera>::Get())
        camera->MoveInstantly(flow.GetValue(PositionInput).AsVec3());
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<CameraMoveInstantStoryTimeUnit>("CameraMoveInstantStoryTimeUnit");
