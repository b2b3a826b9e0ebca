/*
 * A timer unit that asks the story services for a callback and starts its output flow from there.
 */
#include "story/units/base/DelayStoryTimeAction.h"

#include "story/units/base/StoryTimeServices.h"

void DelayStoryTimeAction::Definition() {
    BaseUnit::Definition();
    TimeInput = ValueInputPort("Time", "float", engine::FlowValue(1.0f));
}

const engine::ControlOutput* DelayStoryTimeAction::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    // Stores the graph handle before the request, because the callback continues from it. Without
    // services nothing is scheduled.
    BaseUnit::Enter(flow);
    float time = flow.GetValue(TimeInput).AsFloat();
    if (auto* services = StoryTimeServices::Instance()) services->DelayedInvoke(time, WhileGraphLives([this] { OnActionComplete(); }));
    return nullptr;
}

static const bool registered = engine::FlowUnitTypes().Register<DelayStoryTimeAction>("DelayStoryTimeAction");
