/*
 * Lets a unit leave the entering flow and go on later through the graph handle it stored.
 */
#include "story/units/base/BaseUnit.h"

#include <memory>

void BaseUnit::Definition() {
    Input = ControlInputPort(
        "In", [this](engine::Flow& flow) { return Enter(flow); }, InputContinuation());
    OnComplete = ControlOutputPort("OnComplete");
}

const engine::ControlOutput* BaseUnit::Enter(engine::Flow& flow) {
    graphHandle = flow.graphHandle();
    return nullptr;
}

void BaseUnit::OnActionComplete() { graphHandle.StartFlow(OnComplete); }

// Copies of the returned function share one flag, while another CompleteOnce call makes a fresh
// one.
std::function<void()> BaseUnit::CompleteOnce() {
    auto called = std::make_shared<bool>(false);
    return WhileGraphLives([this, called] {
        if (*called) return;
        *called = true;
        OnActionComplete();
    });
}
