/*
 * Sends a grown creature walking to a point and holds the graph until the walk ends. Enter reads
 * every input first, then checks the creature, and calls BaseUnit::Enter before either way of
 * completing. With no creature moves service it completes at once with a warning; otherwise the
 * walk's callback does it.
 */
#include "story/units/motion/MoveStoryTimeUnit.h"

#include "creatures/Animal.h"
#include "platform/Log.h"
#include "story/units/base/StoryCreatures.h"
#include "story/units/base/StoryTimeWorld.h"
#include "story/units/base/StoryUnitValues.h"

void MoveStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    AnimalInput = ValueInputPort("Animal", "Animal");
    TargetInput = ValueInputPort("Target", "Vec3");
    DoAnimateInput = ValueInputPort("Do Animate?", "bool", engine::FlowValue(true));
    // Unset, the speed is -1 and the creature keeps its own pace; 0.5 would ask for half its top
    // speed.
    SpeedInput = ValueInputPort("Speed", "float", engine::FlowValue(-1.0f));
}

const engine::ControlOutput* MoveStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    Animal* animal = StoryUnitValues::ComponentOf<Animal>(flow.GetValue(AnimalInput));
    const engine::Vec3 target = flow.GetValue(TargetInput).AsVec3();
    const bool animate = flow.GetValue(DoAnimateInput).AsBool();
    const float speed = flow.GetValue(SpeedInput).AsFloat();
    if (!StoryCreatures::IsGrown(animal)) {
        platform::Log::Error("Animal must be GrownAnimal (Adult or Kid) in order to be able to walk!");
        return nullptr;
    }
    BaseUnit::Enter(flow);
    IStoryCreatureMoves* moves = engine::Service<IStoryCreatureMoves>::Get();
    if (!moves) {
        platform::Log::Warning("MoveStoryTimeUnit: creatures cannot walk in this scene; the story goes on");
        OnActionComplete();
        return nullptr;
    }
    auto done = CompleteOnce();
    // The callback holds only done, not the unit, and calls it whether or not the walk succeeded.
    moves->WalkTo(
        animal, target,
        [done](bool success) {
            if (!success) platform::Log::Warning("MoveStoryTimeUnit: the walk failed; the story goes on");
            done();
        },
        animate, true, speed);
    return nullptr;
}

static const bool registered = engine::FlowUnitTypes().Register<MoveStoryTimeUnit>("MoveStoryTimeUnit");
