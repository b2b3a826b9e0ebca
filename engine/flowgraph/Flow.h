#pragma once
#include <map>
#include <memory>

#include "engine/flowgraph/FlowGraphHandle.h"
#include "engine/flowgraph/FlowPorts.h"

namespace engine {

class FlowGraph;
class GameObject;

/// One run along control connections, from the output it started at to the first unit that
/// returns none. Value outputs set in it are seen only by the units after it in the same flow.
class Flow {
public:
    explicit Flow(std::shared_ptr<FlowGraph> graph) : graph_(std::move(graph)) {}

    /// The connected output's value (set in this flow, or computed by its getter), else the
    /// input's authored value, else its default, else the empty value.
    FlowValue GetValue(const ValueInput* input);
    void SetValue(const ValueOutput* output, FlowValue value);

    /// The graph instance, from which later flows start after a wait.
    FlowGraphHandle graphHandle() const { return FlowGraphHandle(graph_); }
    FlowGraph& graph() const { return *graph_; }
    /// The scene object that owns the graph; nullptr when it runs without one (or it is gone).
    GameObject* owner() const;

private:
    std::shared_ptr<FlowGraph> graph_;
    std::map<const ValueOutput*, FlowValue> values_;
    int pullDepth_ = 0;
};

}  // namespace engine
