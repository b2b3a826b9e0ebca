/*
 * Finds the values units read during a flow by pulling them backwards through the graph's
 * connections, and lets a handle start new flows while its graph still exists.
 */
#include "engine/flowgraph/Flow.h"

#include <stdexcept>

#include "engine/flowgraph/FlowGraph.h"

namespace engine {

FlowValue Flow::GetValue(const ValueInput* input) {
    if (!input) return {};
    if (const ValueOutput* source = graph_->SourceOf(input)) {
        // A value set in this flow wins over the getter. A getter's result is not stored here, so
        // each read computes it again.
        auto set = values_.find(source);
        if (set != values_.end()) return set->second;
        if (!source->getter) return {};
        // Getters read their own inputs; a loop of them would never end.
        if (pullDepth_ >= 64) throw std::runtime_error("value inputs feed each other in a loop");
        ++pullDepth_;
        // Restores the depth on return and on a throw alike.
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{pullDepth_};
        return source->getter(*this);
    }
    if (const FlowValue* authored = graph_->AuthoredValue(input)) return *authored;
    return input->defaultValue ? *input->defaultValue : FlowValue();
}

void Flow::SetValue(const ValueOutput* output, FlowValue value) {
    if (output) values_[output] = std::move(value);
}

GameObject* Flow::owner() const { return graph_->owner(); }

void FlowGraphHandle::StartFlow(const ControlOutput* output) const {
    // The locked pointer also keeps the graph alive during the call.
    if (auto graph = graph_.lock()) graph->StartFlow(output);
}

}  // namespace engine
