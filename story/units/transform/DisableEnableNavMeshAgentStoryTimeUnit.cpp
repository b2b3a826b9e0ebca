/*
 * Finds the animal on its port and switches its agent, through the creature service if there is
 * one and directly on the component if not. The graph goes on in the same call, whether or not
 * anything was switched.
 */
#include "story/units/transform/DisableEnableNavMeshAgentStoryTimeUnit.h"

#include "creatures/Animal.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "story/units/base/StoryCreatures.h"
#include "story/units/base/StoryTimeWorld.h"
#include "story/units/base/StoryUnitValues.h"

void DisableEnableNavMeshAgentStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    AnimalInput = ValueInputPort("Animal", "GrownAnimal");
    EnableInput = ValueInputPort("Enable", "bool", engine::FlowValue(true));
}

const engine::ControlOutput* DisableEnableNavMeshAgentStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    Animal* animal = StoryUnitValues::ComponentOf<Animal>(flow.GetValue(AnimalInput));
    const bool enable = flow.GetValue(EnableInput).AsBool();
    // The direct path below dereferences the animal, so it relies on this check to turn away a
    // null one.
    if (!StoryCreatures::IsGrown(animal)) return OnComplete;
    // A present service takes the whole job, and the component is then not touched here. Without a
    // service, an animal that has no agent is left as it is.
    if (IStoryCreatureMoves* moves = engine::Service<IStoryCreatureMoves>::Get()) {
        moves->EnableAgent(animal, enable);
    } else if (auto* agent = animal->gameObject()->GetComponent<engine::NavMeshAgent>()) {
        agent->SetEnabled(enable);
    }
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<DisableEnableNavMeshAgentStoryTimeUnit>("DisableEnableNavMeshAgentStoryTimeUnit");
