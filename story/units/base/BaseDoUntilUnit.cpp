/*
 * Binds both inputs to virtual handlers, so a derived unit changes behaviour by overriding them;
 * the base versions start nothing on start and go straight on when stopped.
 */
#include "story/units/base/BaseDoUntilUnit.h"

void BaseDoUntilUnit::Definition() {
    StartInput = ControlInputPort("Start", [this](engine::Flow& flow) { return StartInputEnter(flow); });
    StopInput = ControlInputPort("Stop", [this](engine::Flow& flow) { return StopInputEnter(flow); });
    OnComplete = ControlOutputPort("OnComplete");
}

const engine::ControlOutput* BaseDoUntilUnit::StopInputEnter(engine::Flow& flow) { return OnComplete; }

const engine::ControlOutput* BaseDoUntilUnit::StartInputEnter(engine::Flow& flow) { return nullptr; }
