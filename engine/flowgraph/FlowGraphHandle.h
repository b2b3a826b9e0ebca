#pragma once
#include <memory>

namespace engine {

class FlowGraph;
struct ControlOutput;

/// A weak handle of a graph instance: a unit keeps it across a wait and starts its continuation
/// from it. Once the instance is gone, starting does nothing.
class FlowGraphHandle {
public:
    FlowGraphHandle() = default;
    explicit FlowGraphHandle(const std::shared_ptr<FlowGraph>& graph) : graph_(graph) {}

    bool IsValid() const { return !graph_.expired(); }
    std::shared_ptr<FlowGraph> graph() const { return graph_.lock(); }
    /// Runs a new flow at `output` until its first waiting unit, before returning.
    void StartFlow(const ControlOutput* output) const;

private:
    std::weak_ptr<FlowGraph> graph_;
};

}  // namespace engine
