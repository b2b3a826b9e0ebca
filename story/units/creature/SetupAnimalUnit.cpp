/*
 * Switches off camera dragging and touches, then hands the listed creatures to the story services
 * to be readied. Enter returns no output; the graph goes on later, when the services call back and
 * OnActionComplete runs.
 */
#include "story/units/creature/SetupAnimalUnit.h"

#include "creatures/Animal.h"
#include "foundation/touch/TouchControls.h"
#include "story/units/base/StoryTimeServices.h"

void SetupAnimalUnit::Definition() {
    BaseUnit::Definition();
    AnimalsInput = ValueInputPort("Animals", "list<Animal>");
}

const engine::ControlOutput* SetupAnimalUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    std::vector<Animal*> animals = flow.GetValue(AnimalsInput).AsObjectList<Animal>();
    BaseUnit::Enter(flow);
    if (TouchControls* touches = TouchControls::Instance.get()) {
        touches->ToggleCameraDrag(false);
        touches->EnableTouches(false);
    }
    // The callback captures this unit, so it is wrapped in WhileGraphLives before it is handed
    // out.
    if (auto* services = StoryTimeServices::Instance())
        services->SetupAnimals(animals, WhileGraphLives([this] { OnActionComplete(); }));
    return nullptr;
}

static const bool registered = engine::FlowUnitTypes().Register<SetupAnimalUnit>("SetupAnimalUnit");
