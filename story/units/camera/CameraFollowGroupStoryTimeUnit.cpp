/*
 * Resolves the listed values to scene objects and hands their transforms to the story camera in
 * one call. The unit does not wait: it leaves by OnComplete in the same flow, with or without a
 * camera service.
 */
#include "story/units/camera/CameraFollowGroupStoryTimeUnit.h"

#include "story/units/base/StoryTimeWorld.h"
#include "story/units/base/StoryUnitValues.h"

void CameraFollowGroupStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    TargetGroupInput = ValueInputPort("Target Group", "list<GameObject>");
}

const engine::ControlOutput* CameraFollowGroupStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    // In list order; objects that are gone are left out rather than framed as holes.
    std::vector<engine::Transform*> group;
    // ObjectsOf yields no null entries, so each one can be dereferenced.
    for (engine::GameObject* object : StoryUnitValues::ObjectsOf(flow.GetValue(TargetGroupInput)))
        group.push_back(object->transform());
    if (IStoryCamera* camera = engine::Service<IStoryCamera>::Get()) camera->FollowGroup(group);
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<CameraFollowGroupStoryTimeUnit>("CameraFollowGroupStoryTimeUnit");
