#include "engine/flowgraph/FlowBuiltInUnits.h"

#include "engine/flowgraph/Flow.h"
#include "engine/flowgraph/FlowGraph.h"

namespace engine {

void StartEventUnit::Definition() { trigger = ControlOutputPort("trigger"); }

bool CustomEventUnit::Configure(const FlowUnitSetup& setup, std::string& error) {
    auto found = setup.settings.is_object() ? setup.settings.find("event") : setup.settings.end();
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
        FlowVariable* variable = flow.graph().FindVariable(name_);
        return variable ? variable->value : FlowValue();
    });
}

void RegisterBuiltInFlowUnits(TypeRegistry<FlowUnit>& registry) {
    registry.Register<StartEventUnit>("Start");
    registry.Register<CustomEventUnit>("CustomEvent");
    registry.Register<GetVariableUnit>("GetVariable");
}

}  // namespace engine
