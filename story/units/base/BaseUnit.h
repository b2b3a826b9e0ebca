#pragma once
#include <functional>

#include "engine/flowgraph/Flow.h"
#include "engine/flowgraph/FlowGraphHandle.h"
#include "engine/flowgraph/FlowUnit.h"

/// The base of the story units with one input "In" and one output "OnComplete". A waiting unit
/// stores the graph handle (Enter) before it starts a service and continues from it when the
/// service calls back (OnActionComplete).
class BaseUnit : public engine::FlowUnit {
public:
    engine::ControlInput* Input = nullptr;
    engine::ControlOutput* OnComplete = nullptr;
    /// From the flow that last entered the unit.
    engine::FlowGraphHandle graphHandle;

    /// Declares "In" and "OnComplete"; derived units call it first, then declare their own ports.
    void Definition() override;
    /// Stores the flow's graph handle; returns none.
    virtual const engine::ControlOutput* Enter(engine::Flow& flow);
    /// A new flow from the stored handle at "OnComplete".
    void OnActionComplete();
    /// A completion callback for one service request: it goes on at "OnComplete" once, however
    /// often the service calls it, and not at all once the graph is gone.
    std::function<void()> CompleteOnce();

protected:
    /// Waiting units answer Later: "In" never goes on in the entering flow.
    virtual engine::FlowContinuation InputContinuation() const { return engine::FlowContinuation::InFlow; }
    /// Units do nothing when their graph runs without an owner scene object.
    static bool HasOwner(const engine::Flow& flow) { return flow.owner() != nullptr; }
};
