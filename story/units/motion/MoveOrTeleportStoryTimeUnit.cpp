/*
 * Brings a grown creature to a point, on foot if the player can see it and at once if not. The
 * instant path returns OnComplete from Enter; the walking path returns nothing and completes later
 * through the callable from CompleteOnce.
 */
#include "story/units/motion/MoveOrTeleportStoryTimeUnit.h"

#include "creatures/Animal.h"
#include "engine/core/Transform.h"
#include "platform/Log.h"
#include "story/units/base/StoryCreatures.h"
#include "story/units/base/StoryFloor.h"
#include "story/units/base/StoryTimeWorld.h"
#include "story/units/base/StoryUnitValues.h"

void MoveOrTeleportStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    AnimalInput = ValueInputPort("Animal", "Animal");
    TargetInput = ValueInputPort("Target", "Vec3");
}

const engine::ControlOutput* MoveOrTeleportStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    Animal* animal = StoryUnitValues::ComponentOf<Animal>(flow.GetValue(AnimalInput));
    const engine::Vec3 target = flow.GetValue(TargetInput).AsVec3();
    if (!StoryCreatures::IsGrown(animal)) {
        platform::Log::Error("Animal must be GrownAnimal (Adult or Kid) in order to be able to walk!");
        return nullptr;
    }
    IStoryCreatureMoves* moves = engine::Service<IStoryCreatureMoves>::Get();
    // A scene without the creature moves service is treated like a hidden creature: the position
    // is set directly, so the story still finds the creature at its target.
    if (!StoryCreatures::IsVisible(animal) || !moves) {
        animal->transform()->SetPosition(StoryFloor::PointBelow(target));
        return OnComplete;
    }
    // Only the walk needs this, since the instant path has nothing left to complete later.
    BaseUnit::Enter(flow);
    auto done = CompleteOnce();
    moves->WalkTo(
        animal, target,
        [done](bool success) {
            if (!success) platform::Log::Warning("MoveOrTeleportStoryTimeUnit: the walk failed; the story goes on");
            done();
        },
        true, true, 1);
    return nullptr;
}

static const bool registered =
    engine::FlowUnitTypes().Register<MoveOrTeleportStoryTimeUnit>("MoveOrTeleportStoryTimeUnit");
