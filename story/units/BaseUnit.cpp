/*
 * Gives story units their "In" and "OnComplete" ports and lets a unit finish later: Enter keeps
 * the graph handle, and OnActionComplete uses it to start the flow again.
 */
#include "story/units/BaseUnit.h"

void BaseUnit::Definition() {
    Input = ControlInputPort("In", [this](engine::Flow& flow) { return Enter(flow); }, InputContinuation());
    OnComplete = ControlOutputPort("OnComplete");
}

const engine::ControlOutput* BaseUnit::Enter(engine::Flow& flow) {
    graphHandle = flow.graphHandle();
    // No output is followed yet; the flow waits for OnActionComplete.
    return nullptr;
}

void BaseUnit::OnActionComplete() { graphHandle.StartFlow(OnComplete); }
