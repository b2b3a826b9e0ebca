/*
 * Switches the camera between following one target and the standard view, then leaves by
 * OnComplete without waiting.
 */
#include "story/units/camera/CameraFollowStoryTimeUnit.h"

#include "story/units/base/StoryTimeWorld.h"
#include "story/units/base/StoryUnitValues.h"

void CameraFollowStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    TargetInput = ValueInputPort("Target", "GameObject");
}

const engine::ControlOutput* CameraFollowStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::Transform* target = StoryUnitValues::TransformOf(flow.GetValue(TargetInput));
    if (IStoryCamera* camera = engine::Service<IStoryCamera>::Get()) {
        // TransformOf gives null for a value that is neither a scene object nor a component, so
        // such a value also brings the standard camera back.
        if (target)
            camera->Follow(target);
        else
            camera->FollowStandard();
    }
    return OnComplete;
}

static const bool registered = engine::FlowUnitTypes().Register<CameraFollowStoryTimeUnit>("CameraFollowStoryTimeUnit");
