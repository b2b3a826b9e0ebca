/*
 * Ends a creature's eye following through the same call that FollowWithEyesUntilStoryTimeUnit
 * makes at its Stop, then goes on in the same entry; without a creature it just goes on.
 */
#include "story/units/creature/StopLookStoryTimeAction.h"

#include "creatures/Animal.h"
#include "story/units/base/StoryUnitValues.h"

void StopLookStoryTimeAction::Definition() {
    BaseUnit::Definition();
    AnimalInput = ValueInputPort("Animal", "Animal");
}

const engine::ControlOutput* StopLookStoryTimeAction::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    Animal* animal = StoryUnitValues::ComponentOf<Animal>(flow.GetValue(AnimalInput));
    if (animal) animal->StopFollowWithEyes();
    return OnComplete;
}

static const bool registered = engine::FlowUnitTypes().Register<StopLookStoryTimeAction>("StopLookStoryTimeAction");
