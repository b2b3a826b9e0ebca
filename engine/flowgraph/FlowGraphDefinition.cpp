/*
 * Checks a graph document and turns it into a definition whose connections hold unit indexes
 * instead of ids. Load reads the variables, then the units, then the connections, since later
 * stages look things up in earlier ones. To learn a node's real ports it makes a probe unit
 * through MakeUnit and checks authored values and connections against it. A last walk over the
 * control connections looks for loops that would not wait. Errors are gathered along the way, and
 * a single one means no graph is returned.
 */
#include "engine/flowgraph/FlowGraphDefinition.h"

#include <exception>
#include <functional>
#include <set>

#include "engine/flowgraph/FlowUnit.h"
#include "engine/flowgraph/FlowValueTypes.h"
#include "platform/Log.h"

namespace engine {

namespace {

/// Collects the errors of one load; each names the file and, when there is one, the node.
class LoadErrors {
public:
    // Holds a reference, so the path must outlive this object; Load passes the path of the graph
    // it is building, which is declared first and so released last.
    explicit LoadErrors(const std::string& path) : path_(path) {}
    void Graph(const std::string& message) { lines_.push_back("Flow graph '" + path_ + "': " + message); }
    void Unit(const std::string& id, const std::string& message) {
        lines_.push_back("Flow graph '" + path_ + "', unit '" + id + "': " + message);
    }
    bool any() const { return !lines_.empty(); }
    void Report() const {
        for (const auto& line : lines_) platform::Log::Error(line);
        platform::Log::Error("Flow graph '" + path_ + "' was not loaded.");
    }

private:
    const std::string& path_;
    std::vector<std::string> lines_;
};

// An absent member gives nullptr without an error, one of the wrong type gives nullptr with an
// error. The pointer leads into `document` and lasts only as long as it does.
const nlohmann::json* ArrayMember(const nlohmann::json& document, const char* key, LoadErrors& errors) {
    auto found = document.find(key);
    if (found == document.end()) return nullptr;
    if (!found->is_array()) {
        errors.Graph(std::string("\"") + key + "\" is not a list.");
        return nullptr;
    }
    return &*found;
}

// A missing member and one that is not a string both read as empty, so a unit with the number 5 as
// its id is reported as having no id.
std::string StringMember(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

struct Endpoints {
    std::string from, output, to, input;
};

}  // namespace

// `index` must be within `units`, as it is not checked here. Each failure fills `error`, which
// Load logs with the node's id.
std::unique_ptr<FlowUnit> FlowGraphDefinition::MakeUnit(std::size_t index, std::string& error) const {
    const FlowUnitSpec& declared = units[index];
    if (!FlowUnitTypes().Contains(declared.type)) {
        error = "unknown unit type \"" + declared.type + "\".";
        return nullptr;
    }
    std::unique_ptr<FlowUnit> unit;
    // A standard exception from the unit's own code becomes an error of this node, so that Load
    // can go on to the next ones.
    try {
        unit = FlowUnitTypes().Create(declared.type);
        if (!unit) {
            error = "unit type \"" + declared.type + "\" made no unit.";
            return nullptr;
        }
        unit->id_ = declared.id;
        unit->typeName_ = declared.type;
        // Settings come first because the ports may depend on them, and `variables` must already
        // be filled for a unit that looks one up.
        if (!unit->Configure(FlowUnitSetup{declared.settings, variables}, error)) return nullptr;
        unit->Definition();
    } catch (const std::exception& e) {
        error = std::string("its definition failed: ") + e.what();
        return nullptr;
    }
    // The port methods only note a repeated key while Definition runs, so it is tested once they
    // are done.
    if (!unit->duplicateKey_.empty()) {
        error = "port key \"" + unit->duplicateKey_ + "\" is declared twice.";
        return nullptr;
    }
    return unit;
}

std::shared_ptr<const FlowGraphDefinition> FlowGraphDefinition::Load(const std::string& path,
                                                                     const nlohmann::json& document) {
    auto graph = std::make_shared<FlowGraphDefinition>();
    graph->path = path;
    LoadErrors errors(graph->path);
    if (!document.is_object()) {
        errors.Graph("the graph is not a JSON object.");
        errors.Report();
        return nullptr;
    }

    std::set<std::string> variableNames;
    if (const auto* variables = ArrayMember(document, "variables", errors)) {
        for (const auto& v : *variables) {
            FlowVariableSpec declared{v.is_object() ? StringMember(v, "name") : "", v.is_object() ? StringMember(v, "type") : ""};
            if (declared.name.empty()) {
                errors.Graph("a variable has no name.");
            } else if (!variableNames.insert(declared.name).second) {
                errors.Graph("variable '" + declared.name + "' is declared twice.");
            } else if (!FlowValueTypes::IsKnown(declared.type)) {
                errors.Graph("variable '" + declared.name + "' has an unknown type \"" + declared.type + "\".");
            } else {
                graph->variables.push_back(std::move(declared));
            }
        }
    }

    // The nodes, each checked by making one of its units.
    std::map<std::string, std::size_t> unitIndex;
    // Runs parallel to graph->units: probes[i] shows the ports of units[i]. Both keep only
    // accepted nodes, so an index from unitIndex fits either.
    std::vector<std::unique_ptr<FlowUnit>> probes;
    const auto* units = ArrayMember(document, "units", errors);
    // ArrayMember has already reported a member of the wrong type; this is for one that is absent.
    // An empty list passes.
    if (!units && !document.contains("units")) errors.Graph("it has no \"units\" list.");
    if (units) {
        for (const auto& u : *units) {
            if (!u.is_object()) {
                errors.Graph("a unit is not a JSON object.");
                continue;
            }
            FlowUnitSpec declared{StringMember(u, "id"), StringMember(u, "type"), nlohmann::json(), {}};
            if (declared.id.empty()) {
                errors.Graph("a unit of type \"" + declared.type + "\" has no id.");
                continue;
            }
            if (unitIndex.count(declared.id)) {
                errors.Unit(declared.id, "the id is used twice.");
                continue;
            }
            if (auto settings = u.find("settings"); settings != u.end()) declared.settings = *settings;
            // MakeUnit takes an index, so the node goes in first and comes out again if it fails.
            // With nodes a, bad and c, bad holds index 1 briefly, is popped, and c then takes
            // index 1.
            graph->units.push_back(std::move(declared));
            std::size_t index = graph->units.size() - 1;
            std::string error;
            auto probe = graph->MakeUnit(index, error);
            if (!probe) {
                errors.Unit(graph->units[index].id, error);
                graph->units.pop_back();
                continue;
            }
            unitIndex[graph->units[index].id] = index;
            FlowUnitSpec& kept = graph->units[index];
            if (auto values = u.find("values"); values != u.end()) {
                if (!values->is_object()) errors.Unit(kept.id, "\"values\" is not an object.");
                else
                    for (const auto& [key, literal] : values->items()) {
                        ValueInput* input = probe->FindValueInput(key);
                        if (!input) {
                            errors.Unit(kept.id, "there is no value input \"" + key + "\".");
                        } else if (auto value = FlowValueTypes::Parse(input->type, literal)) {
                            kept.values[key] = std::move(*value);
                        } else {
                            errors.Unit(kept.id, "the value of \"" + key + "\" is not a " + input->type + ".");
                        }
                    }
            }
            probes.push_back(std::move(probe));
        }
    }

    auto readConnections = [&](const char* member, std::vector<FlowConnectionSpec>& into, bool isControl) {
        const auto* list = ArrayMember(document, member, errors);
        if (!list) return;
        // Holds the end that may be used once: the output for control, the input for value. Two
        // control outputs may enter the same input, and one value output may feed several inputs.
        // The set is new for each list, so equal control and value keys do not clash.
        std::set<std::pair<std::size_t, std::string>> used;
        for (const auto& c : *list) {
            if (!c.is_object()) {
                errors.Graph(std::string("a \"") + member + "\" connection is not a JSON object.");
                continue;
            }
            Endpoints e{StringMember(c, "from"), StringMember(c, "output"), StringMember(c, "to"), StringMember(c, "input")};
            auto from = unitIndex.find(e.from), to = unitIndex.find(e.to);
            if (from == unitIndex.end() || to == unitIndex.end()) {
                const std::string& missing = from == unitIndex.end() ? e.from : e.to;
                errors.Unit(missing, std::string("a ") + member + " connection names this unit, which does not exist.");
                continue;
            }
            FlowUnit& source = *probes[from->second];
            FlowUnit& target = *probes[to->second];
            if (isControl) {
                if (!source.FindControlOutput(e.output)) {
                    errors.Unit(e.from, "there is no control output \"" + e.output + "\".");
                    continue;
                }
                if (!target.FindControlInput(e.input)) {
                    errors.Unit(e.to, "there is no control input \"" + e.input + "\".");
                    continue;
                }
                if (!used.insert({from->second, e.output}).second) {
                    errors.Unit(e.from, "control output \"" + e.output + "\" is connected twice.");
                    continue;
                }
            } else {
                ValueOutput* output = source.FindValueOutput(e.output);
                ValueInput* input = target.FindValueInput(e.input);
                if (!output) {
                    errors.Unit(e.from, "there is no value output \"" + e.output + "\".");
                    continue;
                }
                if (!input) {
                    errors.Unit(e.to, "there is no value input \"" + e.input + "\".");
                    continue;
                }
                if (!FlowValueTypes::Compatible(output->type, input->type)) {
                    errors.Unit(e.to, "value input \"" + e.input + "\" (" + input->type + ") cannot take \"" + e.output +
                                          "\" of unit '" + e.from + "' (" + output->type + ").");
                    continue;
                }
                if (!used.insert({to->second, e.input}).second) {
                    errors.Unit(e.to, "value input \"" + e.input + "\" is connected twice.");
                    continue;
                }
            }
            into.push_back({from->second, e.output, to->second, e.input});
        }
    };
    readConnections("control", graph->control, true);
    readConnections("value", graph->value, false);

    // A loop of inputs that go on in the entering flow would spin forever inside one frame.
    std::map<std::pair<std::size_t, std::string>, std::size_t> next;  // (unit, output) -> unit
    // Same keys as `next`, giving the input that is entered. A key has one entry at most, since a
    // second connection from an output was refused above.
    std::map<std::pair<std::size_t, std::string>, std::string> nextInput;
    for (const auto& c : graph->control) {
        next[{c.fromUnit, c.output}] = c.toUnit;
        nextInput[{c.fromUnit, c.output}] = c.input;
    }
    // State per (unit, input): 0 unvisited, 1 on the path, 2 done.
    std::map<std::pair<std::size_t, std::string>, int> state;
    bool loopFound = false;
    // Depth-first walk along the control connections. If a.In leads to b.In and b leads back to
    // a.In, a.In is marked 1, then b.In is marked 1, and the second arrival at a.In finds 1: a
    // loop. Meeting a 2 only means that two paths join at an input already searched. The first
    // loop ends the whole search, so one load reports one loop.
    std::function<void(std::size_t, const std::string&)> visit = [&](std::size_t unit, const std::string& inputKey) {
        if (loopFound) return;
        auto key = std::make_pair(unit, inputKey);
        int& s = state[key];
        if (s == 2) return;
        if (s == 1) {
            errors.Unit(graph->units[unit].id, "a loop of control connections through input \"" + inputKey +
                                                   "\" has no waiting unit.");
            loopFound = true;
            return;
        }
        const ControlInput* input = probes[unit]->FindControlInput(inputKey);
        // A waiting input ends the entering flow, so its outputs are not followed and it counts as
        // done.
        if (!input || input->continuation == FlowContinuation::Later) {
            s = 2;
            return;
        }
        s = 1;
        // Which output the operation will return is not known here, so each one is taken as
        // possible, and a loop is refused even if a run might leave it.
        for (const auto& output : probes[unit]->controlOutputs()) {
            auto found = next.find({unit, output->key});
            if (found != next.end()) visit(found->second, nextInput[{unit, output->key}]);
            if (loopFound) return;
        }
        state[key] = 2;
    };
    // Each input on a loop is entered by some connection, so starting from the targets is enough
    // to reach a loop wherever it lies.
    for (const auto& c : graph->control) visit(c.toUnit, c.input);

    if (errors.any()) {
        errors.Report();
        return nullptr;
    }
    return graph;
}

}  // namespace engine
