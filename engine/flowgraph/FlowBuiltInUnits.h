#pragma once
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/flowgraph/FlowUnit.h"

namespace engine {

/// "Start": where the graph begins when its instance starts.
class StartEventUnit : public FlowUnit {
public:
    void Definition() override;
    ControlOutput* trigger = nullptr;
};

/// "CustomEvent": begins a flow each time the graph's custom event of its name is triggered.
class CustomEventUnit : public FlowUnit {
public:
    bool Configure(const FlowUnitSetup& setup, std::string& error) override;
    void Definition() override;
    const std::string& eventName() const { return eventName_; }
    ControlOutput* trigger = nullptr;

private:
    std::string eventName_;
};

/// "GetVariable": reads a graph variable, with the variable's type.
class GetVariableUnit : public FlowUnit {
public:
    bool Configure(const FlowUnitSetup& setup, std::string& error) override;
    void Definition() override;
    ValueOutput* value = nullptr;

private:
    std::string name_;
    std::string type_;
};

/// "MakeList": settings {"type": T, "count": n}; value inputs "0".."n-1" of T, value output
/// "list" (list<T>) with the inputs' values in order.
class MakeListUnit : public FlowUnit {
public:
    static constexpr int kMaxCount = 64;

    bool Configure(const FlowUnitSetup& setup, std::string& error) override;
    void Definition() override;
    ValueOutput* list = nullptr;

private:
    std::string type_;
    int count_ = 0;
    std::vector<ValueInput*> items_;
};

void RegisterBuiltInFlowUnits(TypeRegistry<FlowUnit>& registry);

}  // namespace engine
