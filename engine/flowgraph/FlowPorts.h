#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/flowgraph/FlowValue.h"

namespace engine {

class Flow;
class FlowUnit;
struct ControlOutput;

/// Whether a control input may go on in the flow that entered it. A waiting input never does
/// (it continues later from a stored graph handle), so a loop through it cannot spin.
enum class FlowContinuation { InFlow, Later };

/// Entering it runs the unit's operation, which returns the output at which the same flow goes on,
/// or nullptr to end the flow.
struct ControlInput {
    std::string key;
    std::function<const ControlOutput*(Flow&)> operation;
    FlowContinuation continuation = FlowContinuation::InFlow;
    FlowUnit* unit = nullptr;
};

struct ControlOutput {
    std::string key;
    FlowUnit* unit = nullptr;
};

/// Unconnected, it gives its authored value, else its default, else the empty value.
struct ValueInput {
    std::string key;
    std::string type;
    std::optional<FlowValue> defaultValue;
    FlowUnit* unit = nullptr;
};

/// Set by its unit in a flow (seen by the units after it in that flow only), or computed when read
/// when the unit gives a getter.
struct ValueOutput {
    std::string key;
    std::string type;
    std::function<FlowValue(Flow&)> getter;
    FlowUnit* unit = nullptr;
};

}  // namespace engine
