/*
 * Sets the enabled state of an object's animation component and goes on in the same flow, without
 * waiting for the animation to finish.
 */
#include "story/units/skeleton/PlayEngineAnimationStoryTimeUnit.h"

#include "engine/animation/Animation.h"
#include "story/units/base/StoryUnitValues.h"

void PlayEngineAnimationStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    ObjectInput = ValueInputPort("Door open amount", "GameObject");
    AnimationActiveInput = ValueInputPort("Animation active", "bool", engine::FlowValue(true));
}

const engine::ControlOutput* PlayEngineAnimationStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::GameObject* object = StoryUnitValues::ObjectOf(flow.GetValue(ObjectInput));
    const bool active = flow.GetValue(AnimationActiveInput).AsBool();
    // Either the object or its animation component may be missing; then nothing is switched and
    // the graph goes on all the same.
    if (object)
        if (auto* animation = object->GetComponent<engine::Animation>()) animation->SetEnabled(active);
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<PlayEngineAnimationStoryTimeUnit>("PlayEngineAnimationStoryTimeUnit");
