/*
 * Points a creature's eyes at a position and goes on in the same entry. The input is resolved to
 * an Animal first; when that gives none, the look is skipped and the graph still goes on.
 */
#include "story/units/creature/LookAtWithEyesStoryTimeUnit.h"

#include "creatures/Animal.h"
#include "story/units/base/StoryUnitValues.h"

void LookAtWithEyesStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    AnimalInput = ValueInputPort("Animal", "Animal");
    PositionInput = ValueInputPort("Position", "Vec3");
}

const engine::ControlOutput* LookAtWithEyesStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    Animal* animal = StoryUnitValues::ComponentOf<Animal>(flow.GetValue(AnimalInput));
    const engine::Vec3 position = flow.GetValue(PositionInput).AsVec3();
    if (animal) animal->LookAtWithEyes(position, true);
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<LookAtWithEyesStoryTimeUnit>("LookAtWithEyesStoryTimeUnit");
