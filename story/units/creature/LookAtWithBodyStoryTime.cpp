/*
 * Turns a creature's body toward a position with a single RotateAt call on its LookController,
 * then goes on in the same entry.
 */
#include "story/units/creature/LookAtWithBodyStoryTime.h"

#include "creatures/Animal.h"
#include "creatures/animation/LookController.h"
#include "engine/core/GameObject.h"
#include "story/units/base/StoryUnitValues.h"

void LookAtWithBodyStoryTime::Definition() {
    BaseUnit::Definition();
    AnimalInput = ValueInputPort("Animal", "Animal");
    PositionInput = ValueInputPort("Position", "Vec3");
}

const engine::ControlOutput* LookAtWithBodyStoryTime::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    Animal* animal = StoryUnitValues::ComponentOf<Animal>(flow.GetValue(AnimalInput));
    const engine::Vec3 position = flow.GetValue(PositionInput).AsVec3();
    // A missing creature, or one without a LookController, is passed over quietly and the graph
    // still goes on.
    if (animal)
        if (auto* look = animal->gameObject()->GetComponent<LookController>()) look->RotateAt(position);
    return OnComplete;
}

static const bool registered = engine::FlowUnitTypes().Register<LookAtWithBodyStoryTime>("LookAtWithBodyStoryTime");
