/*
 * Tells the story services to show or hide the TV show, then goes on in the same flow. Without the
 * services the input is not even read.
 */
#include "story/units/picture/ShowTVStoryTimeUnit.h"

#include "story/units/base/StoryTimeServices.h"

void ShowTVStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    ActiveInput = ValueInputPort("Active", "bool", engine::FlowValue(true));
}

const engine::ControlOutput* ShowTVStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    if (auto* services = StoryTimeServices::Instance()) services->ShowTV(flow.GetValue(ActiveInput).AsBool());
    return OnComplete;
}

static const bool registered = engine::FlowUnitTypes().Register<ShowTVStoryTimeUnit>("ShowTVStoryTimeUnit");
