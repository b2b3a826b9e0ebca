/*
 * Builds a running instance from a shared definition and drives flows through its units.
 * Instantiate resolves connections into maps keyed by port pointers, so a flow needs no port
 * lookups by name. StartFlow goes from an output to its connected input, runs that input's
 * operation and continues from the output it returns. Values move the other way: operations pull
 * them through Flow, which asks SourceOf and AuthoredValue. Failures are passed to Report and end
 * the flow concerned, not the graph.
 */
#include "engine/flowgraph/FlowGraph.h"

#include <exception>

#include "engine/flowgraph/Flow.h"
#include "engine/flowgraph/FlowBuiltInUnits.h"
#include "platform/Log.h"

namespace engine {

namespace {

// Flows started inside flows (main thread only).
int nestedFlows = 0;

}  // namespace

std::shared_ptr<FlowGraph> FlowGraph::Instantiate(std::shared_ptr<const FlowGraphDefinition> definition,
                                                  GameObject* owner) {
    if (!definition) return nullptr;
    // Owned by a shared_ptr from the start, because StartFlow calls shared_from_this.
    auto graph = std::make_shared<FlowGraph>(Key{});
    graph->definition_ = std::move(definition);
    graph->owner_ = owner;
    const FlowGraphDefinition& def = *graph->definition_;
    for (const auto& variable : def.variables) graph->variables_.push_back({variable.name, variable.type, {}});
    // Units keep their node index, so connections by index stay right when one cannot be made.
    graph->units_.resize(def.units.size());
    for (std::size_t i = 0; i < def.units.size(); ++i) {
        std::string error;
        graph->units_[i] = def.MakeUnit(i, error);
        if (!graph->units_[i]) {
            // A unit that cannot be made leaves a null slot, which is why the later loops test for
            // null; the rest of the graph is still built.
            platform::Log::Error("Flow graph '" + def.path + "', unit '" + def.units[i].id + "': " + error);
            continue;
        }
        graph->units_[i]->graph_ = graph.get();
        // Values whose key matches no input of the unit are passed over.
        for (const auto& [key, value] : def.units[i].values)
            if (ValueInput* input = graph->units_[i]->FindValueInput(key)) graph->authored_[input] = value;
    }
    for (const auto& c : def.control) {
        FlowUnit* from = graph->units_[c.fromUnit].get();
        FlowUnit* to = graph->units_[c.toUnit].get();
        ControlOutput* output = from ? from->FindControlOutput(c.output) : nullptr;
        ControlInput* input = to ? to->FindControlInput(c.input) : nullptr;
        // Keyed by output, so an output leads to one input and a later connection from it replaces
        // the earlier one, while several outputs may lead to the same input. A connection with a
        // missing unit or port is left out.
        if (output && input) graph->control_[output] = input;
    }
    for (const auto& c : def.value) {
        FlowUnit* from = graph->units_[c.fromUnit].get();
        FlowUnit* to = graph->units_[c.toUnit].get();
        ValueOutput* output = from ? from->FindValueOutput(c.output) : nullptr;
        ValueInput* input = to ? to->FindValueInput(c.input) : nullptr;
        // Keyed the other way round: an input has one source, while an output may feed many
        // inputs.
        if (output && input) graph->value_[input] = output;
    }
    return graph;
}

FlowVariable* FlowGraph::FindVariable(const std::string& name) {
    for (auto& variable : variables_)
        if (variable.name == name) return &variable;
    return nullptr;
}

FlowUnit* FlowGraph::FindUnit(const std::string& id) const {
    for (const auto& unit : units_)
        if (unit && unit->id() == id) return unit.get();
    return nullptr;
}

void FlowGraph::Start() {
    // Collected before the first flow runs, so no unit code executes while units_ is being walked.
    std::vector<const ControlOutput*> starts;
    for (const auto& unit : units_)
        if (auto* start = dynamic_cast<StartEventUnit*>(unit.get())) starts.push_back(start->trigger);
    for (const ControlOutput* output : starts) StartFlow(output);
}

void FlowGraph::TriggerCustomEvent(const std::string& name) {
    // Each unit listening for the name gets a flow of its own, in unit order; values set in one
    // are not seen by the next.
    std::vector<const ControlOutput*> listeners;
    for (const auto& unit : units_)
        if (auto* listener = dynamic_cast<CustomEventUnit*>(unit.get()); listener && listener->eventName() == name)
            listeners.push_back(listener->trigger);
    for (const ControlOutput* output : listeners) StartFlow(output);
}

bool FlowGraph::HasValidConnection(const ControlOutput* output) const { return control_.count(output) > 0; }

const ValueOutput* FlowGraph::SourceOf(const ValueInput* input) const {
    auto found = value_.find(input);
    return found == value_.end() ? nullptr : found->second;
}

const FlowValue* FlowGraph::AuthoredValue(const ValueInput* input) const {
    auto found = authored_.find(input);
    return found == authored_.end() ? nullptr : &found->second;
}

// The log line names the graph and unit, while the handler receives the bare message.
void FlowGraph::Report(const FlowUnit* unit, const std::string& message) const {
    std::string where = unit ? ", unit '" + unit->id() + "' (" + unit->typeName() + ")" : std::string();
    platform::Log::Error("Flow graph '" + path() + "'" + where + ": " + message);
    // A copy: the handler may end the graph's owner.
    if (auto handler = onFailure_) handler(message);
}

void FlowGraph::StartFlow(const ControlOutput* output) {
    if (!output) return;
    // The counter is shared by all graph instances, so it also bounds graphs that keep starting
    // flows in one another. A dropped flow returns before being counted.
    if (nestedFlows >= kMaxNestedFlows) {
        Report(output->unit, "too many flows started inside one another at \"" + output->key + "\"; this one was dropped.");
        return;
    }
    ++nestedFlows;
    struct Leave {
        ~Leave() { --nestedFlows; }
    } leave;
    // The flow keeps the instance alive even when a unit destroys its owner on the way.
    Flow flow(shared_from_this());
    int steps = 0;
    const ControlOutput* at = output;
    while (at) {
        auto next = control_.find(at);
        // An unconnected output is the normal end of a flow, not an error.
        if (next == control_.end()) return;
        const ControlInput* input = next->second;
        // Counted before the operation runs, so exactly kMaxStepsPerFlow inputs may be entered.
        // This ends a loop of control connections, which would otherwise never return.
        if (++steps > kMaxStepsPerFlow) {
            Report(input->unit, "the flow entered too many units in a row and was ended.");
            return;
        }
        try {
            // The operation returns the output to leave by, or null to end the flow. An input
            // without an operation ends it too.
            at = input->operation ? input->operation(flow) : nullptr;
            if (at && input->continuation == FlowContinuation::Later) {
                // The load check relies on waiting inputs never going on at once.
                Report(input->unit, "waiting input \"" + input->key + "\" went on in the entering flow; the flow ended.");
                return;
            }
        } catch (const std::exception& e) {
            // Exceptions from value getters arrive here as well, such as the one Flow::GetValue
            // throws for looping inputs. They are reported against the input being run, not the
            // unit whose getter failed.
            Report(input->unit, std::string("failed at input \"") + input->key + "\": " + e.what() + "; its flow ended.");
            return;
        } catch (...) {
            Report(input->unit, "failed at input \"" + input->key + "\"; its flow ended.");
            return;
        }
    }
}

}  // namespace engine
