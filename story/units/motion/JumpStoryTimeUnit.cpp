/*
 * Sends a grown creature jumping to a point and holds the graph until the jump reports back. Enter
 * reads its inputs, rejects a creature that is not grown, and calls BaseUnit::Enter ahead of both
 * paths that complete the unit. It returns no output itself: going on happens through
 * OnActionComplete or the callable from CompleteOnce.
 */
#include "story/units/motion/JumpStoryTimeUnit.h"

#include "creatures/Animal.h"
#include "platform/Log.h"
#include "story/units/base/StoryCreatures.h"
#include "story/units/base/StoryTimeWorld.h"
#include "story/units/base/StoryUnitValues.h"

void JumpStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    AnimalInput = ValueInputPort("Animal", "Animal");
    TargetInput = ValueInputPort("Target", "Vec3");
}

const engine::ControlOutput* JumpStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    Animal* animal = StoryUnitValues::ComponentOf<Animal>(flow.GetValue(AnimalInput));
    const engine::Vec3 target = flow.GetValue(TargetInput).AsVec3();
    if (!StoryCreatures::IsGrown(animal)) {
        platform::Log::Error("Animal must be GrownAnimal (Adult or Kid) in order to be able to jump!");
        return nullptr;
    }
    BaseUnit::Enter(flow);
    IStoryCreatureMoves* moves = engine::Service<IStoryCreatureMoves>::Get();
    if (!moves) {
        platform::Log::Warning("JumpStoryTimeUnit: creatures cannot jump in this scene; the story goes on");
        OnActionComplete();
        return nullptr;
    }
    auto done = CompleteOnce();
    // The two -1 values leave time and height to the creature. The result only decides whether a
    // warning is logged; done is called either way.
    moves->Jump(animal, target, -1, -1, [done](bool success) {
        if (!success) platform::Log::Warning("JumpStoryTimeUnit: the jump failed; the story goes on");
        done();
    });
    return nullptr;
}

static const bool registered = engine::FlowUnitTypes().Register<JumpStoryTimeUnit>("JumpStoryTimeUnit");
