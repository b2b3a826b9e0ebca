/*
 * Keeps a unit's ports and the registry of unit types. Definition calls the port methods, which
 * add to one list per kind and note a repeated key for the graph check; lookups by key search
 * those same lists. Questions about the running graph go through graph_, which is null in a unit
 * made only for checking.
 */
#include "engine/flowgraph/FlowUnit.h"

#include "engine/flowgraph/FlowBuiltInUnits.h"
#include "engine/flowgraph/FlowGraph.h"

namespace engine {

namespace {

template <class Port>
Port* FindByKey(const std::vector<std::unique_ptr<Port>>& ports, const std::string& key) {
    for (const auto& port : ports)
        if (port->key == key) return port.get();
    return nullptr;
}

}  // namespace

TypeRegistry<FlowUnit>& FlowUnitTypes() {
    // Built on the first call, so a registrar that runs during static initialisation in another
    // source finds the registry ready, with the built-in units already in it.
    static TypeRegistry<FlowUnit> registry = [] {
        TypeRegistry<FlowUnit> r("Flow unit type");
        RegisterBuiltInFlowUnits(r);
        return r;
    }();
    return registry;
}

ControlInput* FlowUnit::FindControlInput(const std::string& key) const { return FindByKey(controlInputs_, key); }
ControlOutput* FlowUnit::FindControlOutput(const std::string& key) const { return FindByKey(controlOutputs_, key); }
ValueInput* FlowUnit::FindValueInput(const std::string& key) const { return FindByKey(valueInputs_, key); }
ValueOutput* FlowUnit::FindValueOutput(const std::string& key) const { return FindByKey(valueOutputs_, key); }

// Without a graph the pointer is empty, so a WhileGraphLives callback made then never runs its
// call.
std::weak_ptr<FlowGraph> FlowUnit::GraphLife() const {
    return graph_ ? graph_->weak_from_this() : std::weak_ptr<FlowGraph>();
}

bool FlowUnit::HasValidConnection(const ControlOutput* output) const {
    return graph_ && graph_->HasValidConnection(output);
}

ControlInput* FlowUnit::ControlInputPort(const std::string& key, std::function<const ControlOutput*(Flow&)> operation,
                                         FlowContinuation continuation) {
    // Only the first repeated key is kept, and the port is still added, so Definition gets a
    // usable pointer. A control input and a value input may both be "In", as each kind is searched
    // alone.
    if (FindControlInput(key) && duplicateKey_.empty()) duplicateKey_ = key;
    // Each port has its own allocation, so the returned pointer stays valid as the list grows.
    controlInputs_.push_back(std::make_unique<ControlInput>(ControlInput{key, std::move(operation), continuation, this}));
    return controlInputs_.back().get();
}

ControlOutput* FlowUnit::ControlOutputPort(const std::string& key) {
    if (FindControlOutput(key) && duplicateKey_.empty()) duplicateKey_ = key;
    controlOutputs_.push_back(std::make_unique<ControlOutput>(ControlOutput{key, this}));
    return controlOutputs_.back().get();
}

ValueInput* FlowUnit::ValueInputPort(const std::string& key, const std::string& type,
                                     std::optional<FlowValue> defaultValue) {
    if (FindValueInput(key) && duplicateKey_.empty()) duplicateKey_ = key;
    valueInputs_.push_back(std::make_unique<ValueInput>(ValueInput{key, type, std::move(defaultValue), this}));
    return valueInputs_.back().get();
}

ValueOutput* FlowUnit::ValueOutputPort(const std::string& key, const std::string& type,
                                       std::function<FlowValue(Flow&)> getter) {
    if (FindValueOutput(key) && duplicateKey_.empty()) duplicateKey_ = key;
    valueOutputs_.push_back(std::make_unique<ValueOutput>(ValueOutput{key, type, std::move(getter), this}));
    return valueOutputs_.back().get();
}

}  // namespace engine
