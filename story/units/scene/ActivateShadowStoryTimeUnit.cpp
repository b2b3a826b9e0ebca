/*
 * Switches a creature's shadow on or off and goes on in the same flow.
 */
#include "story/units/scene/ActivateShadowStoryTimeUnit.h"

#include "creatures/Animal.h"
#include "story/units/base/StoryUnitValues.h"

void ActivateShadowStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    AnimalInput = ValueInputPort("Animal", "Animal");
    ActivateShadowInput = ValueInputPort("Activate Shadow", "bool", engine::FlowValue(true));
}

const engine::ControlOutput* ActivateShadowStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    Animal* animal = StoryUnitValues::ComponentOf<Animal>(flow.GetValue(AnimalInput));
    const bool show = flow.GetValue(ActivateShadowInput).AsBool();
    // The creature does the switching itself; when the input yields none, the step is skipped and
    // OnComplete is still returned.
    if (animal) animal->ActivateShadow(show);
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<ActivateShadowStoryTimeUnit>("ActivateShadowStoryTimeUnit");
