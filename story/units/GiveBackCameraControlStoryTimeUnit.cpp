/*
 * Asks the story camera service to follow in its standard way again and continues at once; without
 * that service the flow simply goes on.
 */
#include "story/units/GiveBackCameraControlStoryTimeUnit.h"

#include "story/units/StoryTimeWorld.h"

void GiveBackCameraControlStoryTimeUnit::Definition() { BaseUnit::Definition(); }

const engine::ControlOutput* GiveBackCameraControlStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    if (IStoryCamera* camera = engine::Service<IStoryCamera>::Get()) camera->FollowStandard();
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<GiveBackCameraControlStoryTimeUnit>("GiveBackCameraControlStoryTimeUnit");
