#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/flowgraph/FlowPorts.h"

namespace engine {

class FlowGraph;
struct FlowVariableSpec;

/// What a unit may read of its node before it declares its ports.
struct FlowUnitSetup {
    /// The node's "settings" object (null when absent).
    const nlohmann::json& settings;
    const std::vector<FlowVariableSpec>& variables;
};

/// A graph node type. Units are registered by name (FlowUnitTypes) and made afresh for every graph
/// instance, so their fields are per-run state. `Definition` declares the ports in order; their
/// keys are what stored graphs refer to.
class FlowUnit {
public:
    FlowUnit() = default;
    virtual ~FlowUnit() = default;
    FlowUnit(const FlowUnit&) = delete;
    FlowUnit& operator=(const FlowUnit&) = delete;

    /// Reads the node's settings; false (with `error` set) rejects the node.
    virtual bool Configure(const FlowUnitSetup& setup, std::string& error) { return true; }
    virtual void Definition() = 0;

    /// The node's id in its graph and its registered type name.
    const std::string& id() const { return id_; }
    const std::string& typeName() const { return typeName_; }
    /// The running instance; nullptr for the copy made to check a graph at load.
    FlowGraph* graph() const { return graph_; }

    const std::vector<std::unique_ptr<ControlInput>>& controlInputs() const { return controlInputs_; }
    const std::vector<std::unique_ptr<ControlOutput>>& controlOutputs() const { return controlOutputs_; }
    const std::vector<std::unique_ptr<ValueInput>>& valueInputs() const { return valueInputs_; }
    const std::vector<std::unique_ptr<ValueOutput>>& valueOutputs() const { return valueOutputs_; }

    ControlInput* FindControlInput(const std::string& key) const;
    ControlOutput* FindControlOutput(const std::string& key) const;
    ValueInput* FindValueInput(const std::string& key) const;
    ValueOutput* FindValueOutput(const std::string& key) const;

    /// Whether the output leads to a unit in this unit's graph instance.
    bool HasValidConnection(const ControlOutput* output) const;

    /// A callback for a service that runs `call` only while this unit's graph instance lives: a
    /// story may end, and its units go, before a sound or a move calls back.
    ///   service.Start(WhileGraphLives([this] { OnActionComplete(); }));
    ///   service.Report(WhileGraphLives<float>([this](float p) { OnProgress(p); }));
    template <class... Args, class F>
    std::function<void(Args...)> WhileGraphLives(F call) const {
        return [life = GraphLife(), call = std::move(call)](Args... args) {
            if (auto alive = life.lock()) call(args...);
        };
    }

protected:
    // The node-definition hook. Keys are unique within each of the four kinds.
    ControlInput* ControlInputPort(const std::string& key, std::function<const ControlOutput*(Flow&)> operation,
                                   FlowContinuation continuation = FlowContinuation::InFlow);
    ControlOutput* ControlOutputPort(const std::string& key);
    ValueInput* ValueInputPort(const std::string& key, const std::string& type,
                               std::optional<FlowValue> defaultValue = std::nullopt);
    ValueOutput* ValueOutputPort(const std::string& key, const std::string& type,
                                 std::function<FlowValue(Flow&)> getter = {});

private:
    friend class FlowGraph;
    std::weak_ptr<FlowGraph> GraphLife() const;

    friend class FlowGraphDefinition;

    std::string id_;
    std::string typeName_;
    FlowGraph* graph_ = nullptr;
    /// A key declared twice, reported by the graph check.
    std::string duplicateKey_;
    std::vector<std::unique_ptr<ControlInput>> controlInputs_;
    std::vector<std::unique_ptr<ControlOutput>> controlOutputs_;
    std::vector<std::unique_ptr<ValueInput>> valueInputs_;
    std::vector<std::unique_ptr<ValueOutput>> valueOutputs_;
};

/// Unit types by name, for the nodes of authored graphs. The built-in units are always there.
/// Game units register with a static registrar in their source:
///   static const bool registered = engine::FlowUnitTypes().Register<DelayStoryTimeAction>("DelayStoryTimeAction");
TypeRegistry<FlowUnit>& FlowUnitTypes();

}  // namespace engine
