/*
 * Takes the object on "Object" and asks the story services to remove it, then lets the same flow
 * carry on. Without a services instance nothing is removed, but the graph still goes on.
 */
#include "story/units/scene/DespawnObjectStoryTimeUnit.h"

#include "story/units/base/StoryTimeServices.h"
#include "story/units/base/StoryUnitValues.h"

void DespawnObjectStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    ObjectInput = ValueInputPort("Object", "GameObject");
}

const engine::ControlOutput* DespawnObjectStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::GameObject* object = StoryUnitValues::ObjectOf(flow.GetValue(ObjectInput));
    if (StoryTimeServices* services = StoryTimeServices::Instance()) services->DespawnObject(object);
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<DespawnObjectStoryTimeUnit>("DespawnObjectStoryTimeUnit");
