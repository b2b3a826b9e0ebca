/*
 * Switches a game object on or off and goes on in the same flow.
 */
#include "story/units/scene/ActivateObjectStoryTimeUnit.h"

#include "story/units/base/StoryUnitValues.h"

void ActivateObjectStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    GameObjectInput = ValueInputPort("Game Object", "GameObject");
    SetActiveInput = ValueInputPort("Set Active", "bool", engine::FlowValue(true));
}

const engine::ControlOutput* ActivateObjectStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::GameObject* object = StoryUnitValues::ObjectOf(flow.GetValue(GameObjectInput));
    const bool active = flow.GetValue(SetActiveInput).AsBool();
    // An input that yields no object is passed over silently, and the graph goes on as if the
    // switch had been made.
    if (object) object->SetActive(active);
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<ActivateObjectStoryTimeUnit>("ActivateObjectStoryTimeUnit");
