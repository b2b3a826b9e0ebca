/*
 * Starts a zoom about a fixed point and returns no output; the unit finishes later through the
 * callback from CompleteOnce. The anchor is computed once on entry: a position of (2, 1, 0) with
 * an offset of (0, 3, 0) zooms about (2, 4, 0).
 */
#include "story/units/camera/CameraAnchoredZoomUnit.h"

#include "story/units/base/StoryTimeWorld.h"

void CameraAnchoredZoomUnit::Definition() {
    BaseUnit::Definition();
    ZoomAmountInput = ValueInputPort("Zoom Amount", "float", engine::FlowValue(1.0f));
    DurationInput = ValueInputPort("Duration", "float", engine::FlowValue(1.0f));
    AnchorPositionInput = ValueInputPort("Anchor Position", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    AnchorOffsetInput = ValueInputPort("Anchor Offset", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
}

const engine::ControlOutput* CameraAnchoredZoomUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    const float zoom = flow.GetValue(ZoomAmountInput).AsFloat();
    const float duration = flow.GetValue(DurationInput).AsFloat();
    const engine::Vec3 anchor = flow.GetValue(AnchorPositionInput).AsVec3() + flow.GetValue(AnchorOffsetInput).AsVec3();
    BaseUnit::Enter(flow);
    IStoryCamera* camera = engine::Service<IStoryCamera>::Get();
    // When ZoomAbout answers false its callback never runs, so the unit completes itself here;
    // otherwise the story would stall at this unit.
    if (!camera || !camera->ZoomAbout(zoom, duration, anchor, CompleteOnce())) OnActionComplete();
    return nullptr;
}

static const bool registered = engine::FlowUnitTypes().Register<CameraAnchoredZoomUnit>("CameraAnchoredZoomUnit");
