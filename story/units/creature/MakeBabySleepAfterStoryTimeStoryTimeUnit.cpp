/*
 * Leaves a callback with the baby that puts it to sleep at the end of story time, and goes on at
 * once without waiting for that end.
 */
#include "story/units/creature/MakeBabySleepAfterStoryTimeStoryTimeUnit.h"

#include "creatures/BabyAnimal.h"

void MakeBabySleepAfterStoryTimeStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    BabyInput = ValueInputPort("Baby", "Baby");
}

const engine::ControlOutput* MakeBabySleepAfterStoryTimeStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    if (BabyAnimal* baby = flow.GetValue(BabyInput).AsObjectOf<BabyAnimal>()) {
        // The baby may be gone by the time the story ends.
        engine::Ref<BabyAnimal> ref(baby);
        // The callback captures only the reference and not the unit, so it does not need this unit
        // when it runs.
        baby->AddOnStoryTimeEndCallback([ref] {
            if (ref) ref->StartSleeping();
        });
    }
    return OnComplete;
}

static const bool registered = engine::FlowUnitTypes().Register<MakeBabySleepAfterStoryTimeStoryTimeUnit>(
    "MakeBabySleepAfterStoryTimeStoryTimeUnit");
