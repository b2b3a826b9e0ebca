/*
 * Keeps a creature's body turned toward a moving object while the story graph waits. Start
 * resolves both inputs and starts a routine on the creature's LookController; Stop ends that
 * routine by the same key and hands control on. The stop flag and the creature are kept on the
 * unit between the two entries, so that Stop can find what Start began.
 */
#include "story/units/creature/FollowWithBodyStoryTimeUnit.h"

#include "creatures/Animal.h"
#include "creatures/animation/LookController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "story/units/base/StoryUnitValues.h"

void FollowWithBodyStoryTimeUnit::Definition() {
    BaseDoUntilUnit::Definition();
    AnimalInput = ValueInputPort("Animal", "Animal");
    ObjectToFollowInput = ValueInputPort("Object to Follow", "GameObject");
}

const engine::ControlOutput* FollowWithBodyStoryTimeUnit::StartInputEnter(engine::Flow& flow) {
    // A Stop that came first has already set the flag, so Start goes on at once and begins no
    // routine.
    if (stopEntered) return OnComplete;
    if (!HasOwner(flow)) return nullptr;
    animal = engine::Ref<Animal>(StoryUnitValues::ComponentOf<Animal>(flow.GetValue(AnimalInput)));
    engine::Transform* target = StoryUnitValues::TransformOf(flow.GetValue(ObjectToFollowInput));
    if (animal && target)
        if (auto* look = animal->gameObject()->GetComponent<LookController>())
            look->StartRoutine(kRoutineKey,
                               Turn(engine::Ref<LookController>(look), engine::Ref<engine::Transform>(target)));
    return nullptr;
}

const engine::ControlOutput* FollowWithBodyStoryTimeUnit::StopInputEnter(engine::Flow& flow) {
    stopEntered = true;
    if (!animal) return nullptr;
    if (auto* look = animal->gameObject()->GetComponent<LookController>()) look->StopRoutine(kRoutineKey);
    return OnComplete;
}

engine::Routine FollowWithBodyStoryTimeUnit::Turn(engine::Ref<LookController> look,
                                                  engine::Ref<engine::Transform> target) {
    // Both references are tested again after each frame, so the loop also ends by itself once
    // either one tests false.
    while (look && target) {
        look->RotateAt(target->position());
        co_await engine::NextFrame{};
    }
}

static const bool registered =
    engine::FlowUnitTypes().Register<FollowWithBodyStoryTimeUnit>("FollowWithBodyStoryTimeUnit");
