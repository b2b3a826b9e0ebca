/*
 * Turns a JSON description into an immutable animator graph, or into a logged error and nullptr.
 * Reading runs in a fixed order, parameters, then states, then the default state and the
 * transitions, because later parts refer to earlier ones by name and are checked against what has
 * been collected so far. State names become indices into the state list, while conditions keep the
 * parameter's name. The first problem ends the reading and the half-built graph is dropped, so a
 * caller gets a complete graph or nothing.
 */
#include "engine/animation/AnimatorController.h"

#include <cmath>

#include "engine/core/Resources.h"
#include "platform/Log.h"

namespace engine {
namespace {

// Returns nullptr_t, which converts to a shared_ptr, so callers can log and give up in a single
// return statement.
std::nullptr_t Fail(const std::string& source, const std::string& problem) {
    platform::Log::Error("Animator controller \"" + source + "\": " + problem);
    return nullptr;
}

// The match is exact, so "Bool" gives nullopt and the caller reports the unknown type.
std::optional<AnimatorParameterType> ParseType(const std::string& text) {
    if (text == "float") return AnimatorParameterType::Float;
    if (text == "int") return AnimatorParameterType::Int;
    if (text == "bool") return AnimatorParameterType::Bool;
    if (text == "trigger") return AnimatorParameterType::Trigger;
    return std::nullopt;
}

// Reads one condition; returns an error text, empty when fine.
std::string ParseCondition(const nlohmann::json& json, const AnimatorController& graph, AnimatorCondition& out) {
    // On a const JSON value operator[] requires the key to exist, so contains has to come first in
    // this chain.
    if (!json.is_object() || !json.contains("parameter") || !json["parameter"].is_string())
        return "each condition needs a \"parameter\" name";
    out.parameter = json["parameter"].get<std::string>();
    // All parameters must be read before any condition, since the declared type picks which tests
    // and values are accepted below.
    const AnimatorParameter* parameter = graph.FindParameter(out.parameter);
    if (!parameter) return "condition names the unknown parameter \"" + out.parameter + "\"";
    const char* tests[] = {"equals", "notEquals", "greater", "less"};
    const char* test = nullptr;
    // Keeps the one test key that is present. A second one is refused rather than combined, so a
    // range such as greater 1 and less 5 takes two conditions on the same parameter.
    for (const char* t : tests)
        if (json.contains(t)) {
            if (test) return "condition on \"" + out.parameter + "\" has more than one test";
            test = t;
        }
    const std::string what = "condition on \"" + out.parameter + "\"";
    if (parameter->type == AnimatorParameterType::Trigger) {
        if (test) return what + ": a trigger takes no test";
        out.mode = AnimatorConditionMode::If;
        return {};
    }
    if (!test) return what + " needs a test (\"equals\", \"notEquals\", \"greater\" or \"less\")";
    const nlohmann::json& value = json[test];
    std::string name = test;
    if (parameter->type == AnimatorParameterType::Bool) {
        if (name != "equals" && name != "notEquals") return what + ": a bool is tested with equals or notEquals";
        if (!value.is_boolean()) return what + ": compare a bool with true or false";
        // Folds value and test into one flag: equals true and notEquals false give If, the other
        // two pairs give IfNot. For notEquals false, the value false equals the false result of
        // the name comparison, so wanted is true.
        bool wanted = value.get<bool>() == (name == "equals");
        out.mode = wanted ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
        return {};
    }
    if (!value.is_number()) return what + ": compare with a number";
    // The JSON library types 2.0 as a float, so an int parameter accepts 2 but refuses 2.0.
    if (parameter->type == AnimatorParameterType::Int && !value.is_number_integer())
        return what + ": compare an int with a whole number";
    out.threshold = value.get<float>();
    out.mode = name == "equals"      ? AnimatorConditionMode::Equals
               : name == "notEquals" ? AnimatorConditionMode::NotEquals
               : name == "greater"   ? AnimatorConditionMode::Greater
                                     : AnimatorConditionMode::Less;
    return {};
}

}  // namespace

// Names are unique within a finished graph, so the first match is the only one. Indices handed out
// while reading stay valid because states are only appended.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the parameter vector, so it must not be kept across an append; FromJson
// has added all parameters before conditions look them up.
const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
    for (const AnimatorParameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                        const std::string& source) {
    if (!json.is_object()) return Fail(source, "the graph must be a JSON object");
    auto graph = std::make_shared<AnimatorController>();
    graph->source_ = source;

    if (json.contains("parameters")) {
        if (!json["parameters"].is_array()) return Fail(source, "\"parameters\" must be an array");
        for (const auto& p : json["parameters"]) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("type") ||
                !p["type"].is_string())
                return Fail(source, "each parameter needs a \"name\" and a \"type\"");
            AnimatorParameter parameter;
            parameter.name = p["name"].get<std::string>();
            auto type = ParseType(p["type"].get<std::string>());
            if (!type)
                return Fail(source, "parameter \"" + parameter.name + "\" has the unknown type \"" +
                                        p["type"].get<std::string>() + "\" (float, int, bool or trigger)");
            parameter.type = *type;
            // A second entry of the same name could not be reached, since lookups stop at the
            // first match.
            if (graph->FindParameter(parameter.name))
                return Fail(source, "parameter \"" + parameter.name + "\" is declared twice");
            if (p.contains("default")) {
                const auto& d = p["default"];
                // A trigger matches none of these cases, so a default on it is refused. A float
                // takes 1 as well as 1.0.
                bool ok = (*type == AnimatorParameterType::Float && d.is_number()) ||
                          (*type == AnimatorParameterType::Int && d.is_number_integer()) ||
                          (*type == AnimatorParameterType::Bool && d.is_boolean());
                if (!ok) return Fail(source, "parameter \"" + parameter.name + "\" has a default of the wrong kind");
                if (*type == AnimatorParameterType::Float) parameter.floatValue = d.get<float>();
                if (*type == AnimatorParameterType::Int) parameter.intValue = d.get<int>();
                if (*type == AnimatorParameterType::Bool) parameter.boolValue = d.get<bool>();
            }
            graph->parameters_.push_back(std::move(parameter));
        }
    }

    // An empty list is refused because the default state index starts at 0 and must point at a
    // real state.
    if (!json.contains("states") || !json["states"].is_array() || json["states"].empty())
        return Fail(source, "the graph needs a non-empty \"states\" array");
    for (const auto& s : json["states"]) {
        // The state entry doubles as the clip's own JSON; only "speed" is read from it here.
        auto clip = AnimationClip::FromJson(s, source);
        if (!clip) return Fail(source, "a state could not be read (see the error above)");
        AnimatorState state;
        // The name has to be copied before the clip is moved from, as a moved-from string may be
        // empty.
        state.name = clip->name;
        state.clip = std::move(*clip);
        if (s.contains("speed")) {
            // Written as a negated >= so that NaN, for which the comparison is false, is refused
            // along with negative values. A speed of 0 is accepted.
            if (!s["speed"].is_number() || !(s["speed"].get<double>() >= 0))
                return Fail(source, "state \"" + state.name + "\" needs a \"speed\" of 0 or more");
            state.speed = s["speed"].get<double>();
        }
        if (graph->FindState(state.name) >= 0) return Fail(source, "state \"" + state.name + "\" is declared twice");
        graph->states_.push_back(std::move(state));
    }

    if (json.contains("defaultState")) {
        if (!json["defaultState"].is_string()) return Fail(source, "\"defaultState\" must be a state name");
        graph->defaultState_ = graph->FindState(json["defaultState"].get<std::string>());
        if (graph->defaultState_ < 0)
            return Fail(source, "the default state \"" + json["defaultState"].get<std::string>() + "\" does not exist");
    }

    if (json.contains("transitions")) {
        if (!json["transitions"].is_array()) return Fail(source, "\"transitions\" must be an array");
        for (const auto& t : json["transitions"]) {
            if (!t.is_object() || !t.contains("to") || !t["to"].is_string())
                return Fail(source, "each transition needs a \"to\" state");
            AnimatorTransition transition;
            std::string to = t["to"].get<std::string>();
            // States are complete by now, so a transition may lead to a state listed anywhere in
            // the array.
            transition.to = graph->FindState(to);
            if (transition.to < 0) return Fail(source, "a transition goes to the unknown state \"" + to + "\"");
            // Without "from" the index keeps its default of -1, meaning any state; this text
            // serves only the error messages.
            std::string from = "any state";
            if (t.contains("from")) {
                if (!t["from"].is_string()) return Fail(source, "a transition's \"from\" must be a state name");
                std::string name = t["from"].get<std::string>();
                transition.from = graph->FindState(name);
                if (transition.from < 0)
                    return Fail(source, "a transition comes from the unknown state \"" + name + "\"");
                from = "\"" + name + "\"";
            }
            const std::string what = "the transition from " + from + " to \"" + to + "\"";
            if (t.contains("conditions")) {
                if (!t["conditions"].is_array()) return Fail(source, what + ": \"conditions\" must be an array");
                for (const auto& c : t["conditions"]) {
                    AnimatorCondition condition;
                    std::string problem = ParseCondition(c, *graph, condition);
                    if (!problem.empty()) return Fail(source, what + ": " + problem);
                    transition.conditions.push_back(std::move(condition));
                }
            }
            if (t.contains("exitTime")) {
                if (!t["exitTime"].is_number() || !(t["exitTime"].get<double>() >= 0))
                    return Fail(source, what + ": \"exitTime\" must be a normalized time of 0 or more");
                transition.exitTime = t["exitTime"].get<double>();
            }
            // With neither, nothing would hold the transition back. An empty "conditions" array
            // counts as none, while an exit time of 0 counts as one, because the optional is
            // tested for presence and not for its value.
            if (transition.conditions.empty() && !transition.exitTime)
                return Fail(source, what + " needs conditions or an exit time");
            graph->transitions_.push_back(std::move(transition));
        }
    }
    return graph;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& text,
                                                                     const std::string& source) {
    // The last argument turns exceptions off: bad text yields a discarded value, tested next,
    // instead of a throw.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return Fail(source, "the text is not valid JSON");
    return FromJson(json, source);
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    // A registered graph wins over a text asset at the same path. The text route parses anew on
    // each call, so two loads give two separate graphs.
    if (auto registered = Resources::Load<AnimatorController>(path)) return registered;
    if (auto text = Resources::Load<TextAsset>(path)) return Parse(text->text, path);
    return Fail(path, "no graph or JSON text at this resource path");
}

}  // namespace engine
