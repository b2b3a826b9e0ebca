#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"

namespace engine {

/// Kind of an animator parameter.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A named animator parameter with its value (the field of its type is the one that counts).
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float floatValue = 0;
    int intValue = 0;
    /// Bool value, or whether a trigger is set.
    bool boolValue = false;
};

/// Test of one parameter in a transition.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

/// One condition of a transition; `If` on a trigger means "is set".
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

/// A state of the graph: one clip, played at `speed`.
struct AnimatorState {
    std::string name;
    AnimationClip clip;
    double speed = 1;
};

/// A move between states, taken at once (no blending) when every condition holds and, with an
/// exit time, the state has played that far.
struct AnimatorTransition {
    /// Index of the source state; -1 for a transition from any state.
    int from = -1;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    /// Normalized time of the source state; below 1 on a looping state it applies to every loop.
    std::optional<double> exitTime;
};

/// An authored, immutable animator state graph, shared by every animator that uses it.
///
/// JSON format:
/// {
///   "parameters": [ {"name": "Click", "type": "trigger"},
///                   {"name": "Open", "type": "bool", "default": false},
///                   {"name": "MovementLoops", "type": "int", "default": 0},
///                   {"name": "Blend", "type": "float", "default": 0.0} ],
///   "defaultState": "Idle",                      (optional: the first state)
///   "states": [ {"name": "Idle", "length": 1.0, "loop": true},
///               {"name": "Bounce", "length": 0.5, "speed": 1.0,
///                "events": [{"time": 0.1, "function": "BounceStartEvent"},
///                           {"time": 0.5, "function": "AnimationEndEvent"}]} ],
///   "transitions": [ {"from": "Idle", "to": "Bounce", "conditions": [{"parameter": "Click"}]},
///                    {"from": "Bounce", "to": "Idle", "exitTime": 1.0},
///                    {"to": "Pop", "conditions": [{"parameter": "Explode", "equals": true}]} ]
/// }
/// A state is a clip (see AnimationClip: "length" seconds, "loop", "events") plus "speed" (default 1).
/// A condition names a parameter and, except for triggers, one test: "equals" or "notEquals" (bool,
/// int, float), "greater" or "less" (int, float). A transition without "from" leaves any state
/// but never re-enters the state it would leave. A transition needs conditions, an "exitTime", or
/// both. Transitions are tried in authored order, those from any state first; taking one resets
/// the triggers it tested.
class AnimatorController {
public:
    /// Reads a graph; on any bad value logs an error naming `source` and returns nullptr.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& json, const std::string& source);
    /// Parses JSON text (see FromJson).
    static std::shared_ptr<const AnimatorController> Parse(const std::string& text, const std::string& source);
    /// A graph registered at a resource path, or the JSON text asset there; nullptr (logged) if neither.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);

    /// Where the graph came from, for messages.
    const std::string& source() const { return source_; }
    /// Parameters with their default values, in authored order.
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    /// Index of the state called `name`, or -1.
    int FindState(const std::string& name) const;
    /// The parameter called `name`, or nullptr.
    const AnimatorParameter* FindParameter(const std::string& name) const;

private:
    std::string source_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

}  // namespace engine
