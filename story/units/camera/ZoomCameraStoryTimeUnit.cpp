/*
 * Starts a timed zoom without an anchor and returns no output from Enter; completion comes through
 * the callback given to the camera, or directly from OnActionComplete when no zoom was started.
 * With its default port values it zooms fully out over one second.
 */
#include "story/units/camera/ZoomCameraStoryTimeUnit.h"

#include "story/units/base/StoryTimeWorld.h"

void ZoomCameraStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    ZoomAmountInput = ValueInputPort("Zoom Amount", "float", engine::FlowValue(1.0f));
    DurationInput = ValueInputPort("Duration", "float", engine::FlowValue(1.0f));
}

const engine::ControlOutput* ZoomCameraStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    const float zoom = flow.GetValue(ZoomAmountInput).AsFloat();
    const float duration = flow.GetValue(DurationInput).AsFloat();
    BaseUnit::Enter(flow);
    IStoryCamera* camera = engine::Service<IStoryCamera>::Get();
    // Without a camera there is nothing to wait for: go on at once rather than never.
    if (!camera || !camera->Zoom(zoom, duration, CompleteOnce())) OnActionComplete();
    return nullptr;
}

// Registers the unit type during static initialization, before a graph can ask for it by this name
// in main.
static const bool registered = engine::FlowUnitTypes().Register<ZoomCameraStoryTimeUnit>("ZoomCameraStoryTimeUnit");
