#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/flowgraph/FlowGraphDefinition.h"
#include "engine/flowgraph/FlowUnit.h"

namespace engine {

/// A graph variable of an instance, bound by name before the graph starts.
struct FlowVariable {
    std::string name;
    std::string type;
    FlowValue value;
};

/// One running instance of a graph definition, with its own units (and so its own unit state).
/// Flows run synchronously; a unit that throws ends its flow only, logged with the file and node.
class FlowGraph : public std::enable_shared_from_this<FlowGraph> {
public:
    /// The most flows started inside one another (a service calling back at once, again and
    /// again) before the next is refused as a runaway.
    static constexpr int kMaxNestedFlows = 64;
    /// The most units one flow may enter, as a guard against loops that escaped the check.
    static constexpr int kMaxStepsPerFlow = 100000;

    /// A new instance, its units made afresh and wired; `owner` may be null.
    static std::shared_ptr<FlowGraph> Instantiate(std::shared_ptr<const FlowGraphDefinition> definition,
                                                  GameObject* owner);

    const FlowGraphDefinition& definition() const { return *definition_; }
    /// The graph file's resource path.
    const std::string& path() const { return definition_->path; }
    GameObject* owner() const { return owner_.get(); }

    /// In declaration order.
    std::vector<FlowVariable>& variables() { return variables_; }
    FlowVariable* FindVariable(const std::string& name);

    const std::vector<std::unique_ptr<FlowUnit>>& units() const { return units_; }
    FlowUnit* FindUnit(const std::string& id) const;

    /// Runs every start event, each in its own flow, in unit order.
    void Start();
    /// Runs every listener of the named custom event ("SkipStoryTime"), each in its own flow.
    void TriggerCustomEvent(const std::string& name);
    /// Runs a new flow at `output` (a port of one of this instance's units) to its first wait.
    void StartFlow(const ControlOutput* output);
    bool HasValidConnection(const ControlOutput* output) const;
    /// Called after a unit of this instance failed and its flow ended, with the logged message, so
    /// the owner can end what waits on the graph.
    void SetFailureHandler(std::function<void(const std::string&)> handler) { onFailure_ = std::move(handler); }

    /// The output feeding a value input of one of this instance's units, or nullptr.
    const ValueOutput* SourceOf(const ValueInput* input) const;
    /// The authored value of an unconnected input, or nullptr.
    const FlowValue* AuthoredValue(const ValueInput* input) const;

    struct Key {
        explicit Key() = default;
    };
    /// Made through Instantiate only.
    explicit FlowGraph(Key) {}

private:
    void Report(const FlowUnit* unit, const std::string& message) const;

    std::shared_ptr<const FlowGraphDefinition> definition_;
    Ref<GameObject> owner_;
    std::vector<FlowVariable> variables_;
    std::vector<std::unique_ptr<FlowUnit>> units_;
    std::map<const ControlOutput*, const ControlInput*> control_;
    std::map<const ValueInput*, const ValueOutput*> value_;
    std::map<const ValueInput*, FlowValue> authored_;
    std::function<void(const std::string&)> onFailure_;
};

}  // namespace engine
