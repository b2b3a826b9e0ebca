#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/flowgraph/FlowValue.h"

namespace engine {

class FlowUnit;

/// A named graph variable; the owner binds its value by name before the graph starts.
struct FlowVariableSpec {
    std::string name;
    std::string type;
};

struct FlowUnitSpec {
    std::string id;
    std::string type;
    nlohmann::json settings;
    /// Authored values of unconnected value inputs, by input key, already read as their port's type.
    std::map<std::string, FlowValue> values;
};

/// From (unit index, output key) to (unit index, input key).
struct FlowConnectionSpec {
    std::size_t fromUnit = 0;
    std::string output;
    std::size_t toUnit = 0;
    std::string input;
};

/// A checked graph, ready to be instantiated any number of times.
///
/// The graph text (JSON):
///   {
///     "variables": [{"name": "Animal any 3", "type": "Animal"}, ...],      declaration order
///     "units": [{"id": "delay", "type": "DelayStoryTimeAction",
///                "values": {"Time": 0}, "settings": {...}}, ...],
///     "control": [{"from": "start", "output": "trigger", "to": "delay", "input": "In"}, ...],
///     "value": [{"from": "kid", "output": "value", "to": "setup", "input": "Animals"}, ...]
///   }
/// Unit ids are unique; "type" is a registered unit type name; "values" set unconnected value
/// inputs (literals of the port's type: numbers, booleans, strings, [x, y, z], arrays for lists,
/// null for the empty value); "settings" are read by the unit before it declares its ports.
/// Built-in units: "Start" (control output "trigger"), "CustomEvent" (settings {"event": name},
/// control output "trigger"), "GetVariable" (settings {"name": variable}, value output "value") and
/// "MakeList" (settings {"type": T, "count": n}, value inputs "0".."n-1", value output "list").
/// A control output leads to one input; a value input is fed by one output.
/// Every member but "units" may be left out.
///
/// Rejected, with an error naming the file and the node: an unknown unit type, a duplicate id, a
/// connection to a missing unit or port, a value of the wrong type, a connection between ports of
/// different types, and a loop of control connections that no waiting input breaks.
class FlowGraphDefinition {
public:
    /// The checked graph, or nullptr with every error logged against `path`.
    static std::shared_ptr<const FlowGraphDefinition> Load(const std::string& path, const nlohmann::json& document);

    /// The resource path it was read from, used in log lines.
    std::string path;
    std::vector<FlowVariableSpec> variables;
    std::vector<FlowUnitSpec> units;
    std::vector<FlowConnectionSpec> control;
    std::vector<FlowConnectionSpec> value;

    /// A new unit for the node (configured and defined), or nullptr with `error` set.
    std::unique_ptr<FlowUnit> MakeUnit(std::size_t index, std::string& error) const;
};

}  // namespace engine
