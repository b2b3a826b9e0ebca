/*
 * Moves a door to an open share through the scene's door service and holds the graph until the
 * move calls back. Enter returns no output; either the service's callback or the fallback at the
 * end completes the unit.
 */
#include "story/units/house/OpenCloseDoorStoryTimeUnit.h"

#include "engine/core/GameObject.h"
#include "platform/Log.h"
#include "story/units/base/StoryTimeWorld.h"
#include "story/units/base/StoryUnitValues.h"

void OpenCloseDoorStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    DoorOpenAmountInput = ValueInputPort("Door open amount", "float", engine::FlowValue(0.0f));
    DoorInput = ValueInputPort("Door", "GameObject");
    TimeInput = ValueInputPort("Time", "float", engine::FlowValue(1.0f));
}

const engine::ControlOutput* OpenCloseDoorStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    // Amounts outside the range are cut to its nearest end: 1.5 opens the door fully, -0.2 closes
    // it.
    const float amount = engine::Mathf::Clamp01(flow.GetValue(DoorOpenAmountInput).AsFloat());
    engine::GameObject* door = StoryUnitValues::ObjectOf(flow.GetValue(DoorInput));
    const float time = flow.GetValue(TimeInput).AsFloat();
    BaseUnit::Enter(flow);
    if (door && !door->activeSelf()) door->SetActive(true);
    IStoryDoors* doors = engine::Service<IStoryDoors>::Get();
    // The tests run left to right, so AnimateDoor is called only with a door and a service. When
    // it returns false, that counts as no door to move.
    if (!door || !doors || !doors->AnimateDoor(door, amount, time, CompleteOnce())) {
        platform::Log::Warning("OpenCloseDoorStoryTimeUnit: there is no door to move; the story goes on");
        OnActionComplete();
    }
    return nullptr;
}

static const bool registered =
    engine::FlowUnitTypes().Register<OpenCloseDoorStoryTimeUnit>("OpenCloseDoorStoryTimeUnit");
