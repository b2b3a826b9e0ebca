/*
 * Implements the units that begin flows, read variables and build lists. Configure checks the
 * settings and stores what Definition then needs to create the ports, so it must succeed first.
 * The value outputs carry getters that run when a flow reads them, not when the graph is built.
 */
#include "engine/flowgraph/FlowBuiltInUnits.h"

#include "engine/flowgraph/Flow.h"
#include "engine/flowgraph/FlowGraph.h"
#include "engine/flowgraph/FlowValueTypes.h"

namespace engine {

// There is no control input: FlowGraph::Start hands this output straight to StartFlow.
void StartEventUnit::Definition() { trigger = ControlOutputPort("trigger"); }

bool CustomEventUnit::Configure(const FlowUnitSetup& setup, std::string& error) {
    auto found = setup.settings.is_object() ? setup.settings.find("event") : setup.settings.end();
    // For settings that are not an object the first test ends the condition, so `found` is
    // dereferenced just when it points at a real entry.
    if (!setup.settings.is_object() || found == setup.settings.end() || !found->is_string() ||
        found->get<std::string>().empty()) {
        error = "a custom event needs the setting \"event\" (its name).";
        return false;
    }
    eventName_ = found->get<std::string>();
    return true;
}

void CustomEventUnit::Definition() { trigger = ControlOutputPort("trigger"); }

bool GetVariableUnit::Configure(const FlowUnitSetup& setup, std::string& error) {
    auto found = setup.settings.is_object() ? setup.settings.find("name") : setup.settings.end();
    if (setup.settings.is_object() && found != setup.settings.end() && found->is_string()) {
        name_ = found->get<std::string>();
        for (const auto& variable : setup.variables)
            if (variable.name == name_) {
                // The declared type is copied because Definition needs it for the port, before any
                // flow runs.
                type_ = variable.type;
                return true;
            }
        error = "it reads variable '" + name_ + "', which is not declared.";
        return false;
    }
    error = "a variable read needs the setting \"name\" (the variable).";
    return false;
}

void GetVariableUnit::Definition() {
    value = ValueOutputPort("value", type_, [this](Flow& flow) {
        // Looked up by name on each read, so the getter returns the variable's value at that
        // moment, or the empty value if the graph has no such variable.
        FlowVariable* variable = flow.graph().FindVariable(name_);
        return variable ? variable->value : FlowValue();
    });
}

bool MakeListUnit::Configure(const FlowUnitSetup& setup, std::string& error) {
    const auto& s = setup.settings;
    auto type = s.is_object() ? s.find("type") : s.end();
    auto count = s.is_object() ? s.find("count") : s.end();
    if (!s.is_object() || type == s.end() || !type->is_string() || !FlowValueTypes::IsKnown(type->get<std::string>())) {
        error = "a list needs the setting \"type\" (a known value type).";
        return false;
    }
    // The range is checked on the wide integer before the cast to int; 4294967297 is refused here,
    // whereas narrowing it first could turn it into 1.
    if (count == s.end() || !count->is_number_integer() || count->get<long long>() < 0 ||
        count->get<long long>() > kMaxCount) {
        error = "a list needs the setting \"count\" (0 to " + std::to_string(kMaxCount) + ").";
        return false;
    }
    type_ = type->get<std::string>();
    count_ = static_cast<int>(count->get<long long>());
    return true;
}

void MakeListUnit::Definition() {
    // The ports are kept in index order, which fixes the order of the list. A count of 3 makes
    // inputs "0", "1" and "2"; a count of 0 makes none and yields an empty list.
    for (int i = 0; i < count_; ++i) items_.push_back(ValueInputPort(std::to_string(i), type_));
    list = ValueOutputPort("list", "list<" + type_ + ">", [this](Flow& flow) {
        FlowValue::List values;
        // Each input is resolved through the flow, so an unconnected one gives its authored or
        // default value, or an empty element; the list's length stays equal to the count.
        for (ValueInput* item : items_) values.push_back(flow.GetValue(item));
        return FlowValue(std::move(values));
    });
}

// FlowGraph recognises start and custom event units by their C++ class, not by these names.
void RegisterBuiltInFlowUnits(TypeRegistry<FlowUnit>& registry) {
    registry.Register<MakeListUnit>("MakeList");
    registry.Register<StartEventUnit>("Start");
    registry.Register<CustomEventUnit>("CustomEvent");
    registry.Register<GetVariableUnit>("GetVariable");
}

}  // namespace engine
