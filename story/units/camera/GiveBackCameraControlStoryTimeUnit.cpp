/*
 * Asks the camera for its standard view and leaves by OnComplete without waiting; with no camera
 * service the request is skipped and the story still goes on.
 */
#include "story/units/camera/GiveBackCameraControlStoryTimeUnit.h"

#include "story/units/base/StoryTimeWorld.h"

void GiveBackCameraControlStoryTimeUnit::Definition() { BaseUnit::Definition(); }

const engine::ControlOutput* GiveBackCameraControlStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    if (IStoryCamera* camera = engine::Service<IStoryCamera>::Get()) camera->FollowStandard();
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<GiveBackCameraControlStoryTimeUnit>("GiveBackCameraControlStoryTimeUnit");
