/*
 * Places a creature on the floor below a point in one step. Enter finds the floor point, tries a
 * warp for a grown creature, and otherwise sets the position directly; each of these ends at
 * OnComplete.
 */
#include "story/units/motion/TeleportStoryTimeUnit.h"

#include "creatures/Animal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "story/units/base/StoryCreatures.h"
#include "story/units/base/StoryFloor.h"
#include "story/units/base/StoryTimeWorld.h"
#include "story/units/base/StoryUnitValues.h"

void TeleportStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    AnimalInput = ValueInputPort("Animal", "Animal");
    TargetInput = ValueInputPort("Target", "Vec3");
}

const engine::ControlOutput* TeleportStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    Animal* animal = StoryUnitValues::ComponentOf<Animal>(flow.GetValue(AnimalInput));
    const engine::Vec3 p = StoryFloor::PointBelow(flow.GetValue(TargetInput).AsVec3());
    if (!animal) return OnComplete;
    const float y = StoryFloor::FloorY(p.z);
    // Warp is tried only for a grown creature, and a false result falls through to the line below.
    // With the floor at y = 2 a warp aims at 2, the direct placement at 2.18.
    if (StoryCreatures::IsGrown(animal) && Warp(animal, {p.x, y, p.z})) return OnComplete;
    animal->transform()->SetPosition({p.x, y + kHeightAboveFloor, p.z});
    return OnComplete;
}

// When the service exists its answer is final; WarpOwnAgent is not tried after it here.
bool TeleportStoryTimeUnit::Warp(Animal* animal, engine::Vec3 position) {
    if (IStoryCreatureMoves* moves = engine::Service<IStoryCreatureMoves>::Get()) return moves->WarpAgent(animal, position);
    return WarpOwnAgent(animal, position);
}

bool TeleportStoryTimeUnit::WarpOwnAgent(Animal* animal, engine::Vec3 position) {
    auto* agent = animal->gameObject()->GetComponent<engine::NavMeshAgent>();
    // The order matters: the agent must exist and be active before it is asked to warp.
    return agent && agent->isActiveAndEnabled() && agent->Warp(position);
}

static const bool registered = engine::FlowUnitTypes().Register<TeleportStoryTimeUnit>("TeleportStoryTimeUnit");
