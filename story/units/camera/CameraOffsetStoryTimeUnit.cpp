/*
 * Starts a timed move of the camera offset and returns no output; the story goes on once the
 * callback made by CompleteOnce runs.
 */
#include "story/units/camera/CameraOffsetStoryTimeUnit.h"

#include "story/units/base/StoryTimeWorld.h"

void CameraOffsetStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    OffsetAmountInput = ValueInputPort("Offset Amount", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    DurationInput = ValueInputPort("Duration", "float", engine::FlowValue(0.0f));
}

const engine::ControlOutput* CameraOffsetStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    const engine::Vec3 offset = flow.GetValue(OffsetAmountInput).AsVec3();
    const float duration = flow.GetValue(DurationInput).AsFloat();
    BaseUnit::Enter(flow);
    IStoryCamera* camera = engine::Service<IStoryCamera>::Get();
    // Two cases complete here: no camera service, or Offset answering false, after which its
    // callback never runs.
    if (!camera || !camera->Offset(offset, duration, CompleteOnce())) OnActionComplete();
    return nullptr;
}

static const bool registered = engine::FlowUnitTypes().Register<CameraOffsetStoryTimeUnit>("CameraOffsetStoryTimeUnit");
