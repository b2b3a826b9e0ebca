/*
 * Holds a creature's eyes on a moving object between two entries. Start resolves the inputs,
 * begins the eye following and returns no output, so the graph waits here; Stop releases the eyes
 * of the creature that Start stored and goes on.
 */
#include "story/units/creature/FollowWithEyesUntilStoryTimeUnit.h"

#include "creatures/Animal.h"
#include "story/units/base/StoryUnitValues.h"

void FollowWithEyesUntilStoryTimeUnit::Definition() {
    BaseDoUntilUnit::Definition();
    AnimalInput = ValueInputPort("Animal", "Animal");
    ObjectToFollowInput = ValueInputPort("Object to Follow", "GameObject");
}

const engine::ControlOutput* FollowWithEyesUntilStoryTimeUnit::StartInputEnter(engine::Flow& flow) {
    startEntered = true;
    if (stopEntered) return OnComplete;
    if (!HasOwner(flow)) return nullptr;
    animal = engine::Ref<Animal>(StoryUnitValues::ComponentOf<Animal>(flow.GetValue(AnimalInput)));
    engine::Transform* target = StoryUnitValues::TransformOf(flow.GetValue(ObjectToFollowInput));
    if (animal && target) animal->StartFollowWithEyes(target);
    return nullptr;
}

const engine::ControlOutput* FollowWithEyesUntilStoryTimeUnit::StopInputEnter(engine::Flow& flow) {
    stopEntered = true;
    // Without a stored creature there is nothing to release; the flag set above stays behind for
    // the next Start.
    if (!animal || !startEntered) return nullptr;
    animal->StopFollowWithEyes();
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<FollowWithEyesUntilStoryTimeUnit>("FollowWithEyesUntilStoryTimeUnit");
