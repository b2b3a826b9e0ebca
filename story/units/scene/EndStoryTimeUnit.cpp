/*
 * Passes the animals wired into its port to the story services, which end the story.
 */
#include "story/units/scene/EndStoryTimeUnit.h"

#include "creatures/Animal.h"
#include "story/units/base/StoryTimeServices.h"

void EndStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    AnimalsInput = ValueInputPort("Animals", "list<Animal>");
}

const engine::ControlOutput* EndStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    std::vector<Animal*> animals = flow.GetValue(AnimalsInput).AsObjectList<Animal>();
    // The call is skipped when there is no services instance; the flow goes on at "OnComplete"
    // either way.
    if (auto* services = StoryTimeServices::Instance()) services->EndStoryTime(animals);
    return OnComplete;
}

static const bool registered = engine::FlowUnitTypes().Register<EndStoryTimeUnit>("EndStoryTimeUnit");
