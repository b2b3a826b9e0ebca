#pragma once
#include "engine/flowgraph/Flow.h"
#include "engine/flowgraph/FlowGraphHandle.h"
#include "engine/flowgraph/FlowUnit.h"

/// The base of the story units that begin something lasting at "Start" and end it at "Stop";
/// they go on at "OnComplete" from the flow that stops them, or later from a new flow.
class BaseDoUntilUnit : public engine::FlowUnit {
public:
    engine::ControlInput* StartInput = nullptr;
    engine::ControlInput* StopInput = nullptr;
    engine::ControlOutput* OnComplete = nullptr;
    engine::FlowGraphHandle graphHandle;

    /// Declares "Start", "Stop", "OnComplete".
    void Definition() override;
    /// Base: returns "OnComplete".
    virtual const engine::ControlOutput* StopInputEnter(engine::Flow& flow);
    /// Base: returns none.
    virtual const engine::ControlOutput* StartInputEnter(engine::Flow& flow);

protected:
    static bool HasOwner(const engine::Flow& flow) { return flow.owner() != nullptr; }
};
