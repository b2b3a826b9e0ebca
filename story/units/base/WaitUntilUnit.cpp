/*
 * Joins two branches by remembering on the unit itself which inputs have been entered. Entering
 * the same input twice counts once, and the flow that finds the other flag set clears both, so the
 * unit can join again.
 */
#include "story/units/base/WaitUntilUnit.h"

void WaitUntilUnit::Definition() {
    FirstInput = ControlInputPort("First", [this](engine::Flow& flow) { return EnterFirst(flow); });
    SecondInput = ControlInputPort("Second", [this](engine::Flow& flow) { return EnterSecond(flow); });
    Output = ControlOutputPort("Out");
}

const engine::ControlOutput* WaitUntilUnit::EnterFirst(engine::Flow&) {
    first = true;
    if (!second) return nullptr;
    first = second = false;
    return Output;
}

const engine::ControlOutput* WaitUntilUnit::EnterSecond(engine::Flow&) {
    second = true;
    if (!first) return nullptr;
    first = second = false;
    return Output;
}

static const bool registered = engine::FlowUnitTypes().Register<WaitUntilUnit>("WaitUntilUnit");
