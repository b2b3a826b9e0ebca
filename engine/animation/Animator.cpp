/*
 * Runs a state graph: each state plays a clip, and transitions between states depend on parameters
 * and exit times. Game code sets parameters; Advance, called each frame, spends the frame's time
 * in steps that stop at the next event, loop end or exit point, firing events and trying
 * transitions at each stop. EnterState is the one place that starts a state's clip, and it raises
 * generation_ so that FireEvents notices when a receiver changed the state. Without a graph the
 * animator still stores parameters but plays nothing.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/animation/AnimationEventRegistry.h"
#include "engine/animation/AnimationModule.h"
#include "engine/core/Engine.h"
#include "engine/format/NumberFormat.h"
#include "platform/Log.h"

namespace engine {
namespace {

// Clip-time slack that lets stepped float frames reach an event or a loop end exactly.
constexpr double kSlack = 1e-6;
// Clip time this small counts as none: it ends the frame's work and keeps NextExitStop from
// stopping again at the point where the playhead already stands.
constexpr double kTiny = 1e-12;
// Guards against authored cycles of instant transitions and loops shorter than a frame.
constexpr int kMaxTransitionsPerAdvance = 16;
constexpr int kMaxStepsPerAdvance = 10000;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

bool Readable(AnimatorParameterType actual, AnimatorParameterType asked) {
    if (actual == asked) return true;
    // A trigger reads like a bool: whether it is set.
    return asked == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger;
}

}  // namespace

// Reports already logged are forgotten, so the new graph's problems are logged afresh. A null
// graph is allowed and leaves the animator with no state and no parameters.
void Animator::SetController(std::shared_ptr<const AnimatorController> graph) {
    controller_ = std::move(graph);
    parameters_.clear();
    reported_.clear();
    ResetToDefaults();
}

// With a graph, parameters are rebuilt from its defaults and its default state is entered from the
// start. Without one, values are zeroed but the names and types set so far remain.
void Animator::ResetToDefaults() {
    if (controller_) {
        parameters_.clear();
        for (const AnimatorParameter& p : controller_->parameters()) parameters_[p.name] = p;
        EnterState(controller_->defaultState());
        return;
    }
    for (auto& [name, p] : parameters_) {
        p.floatValue = 0;
        p.intValue = 0;
        p.boolValue = false;
    }
    state_ = -1;
    playhead_.Start(nullptr);
}

void Animator::ReportMismatch(const std::string& parameter, AnimatorParameterType actual,
                              AnimatorParameterType asked) const {
    ReportOnce("type " + parameter, "Animator on '" + name() + "': parameter \"" + parameter + "\" is of type " +
                                        TypeName(actual) + ", not " + TypeName(asked) + "; ignored.");
}

// The key, not the message, decides what counts as a repeat, so a call made every frame logs one
// line until SetController clears the keys.
void Animator::ReportOnce(const std::string& key, const std::string& message) const {
    if (reported_.insert(key).second) platform::Log::Error(message);
}

// Looks up a parameter for writing. A graph fixes the set of parameters, so unknown names are
// reported; without a graph the first setter creates the parameter and thereby fixes its type.
// Null means that the caller must skip the write.
AnimatorParameter* Animator::Find(const std::string& name, AnimatorParameterType type, bool create) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        if (controller_) {
            ReportOnce("missing " + name, "Animator on '" + this->name() + "' has no parameter \"" + name +
                                              "\" in its graph \"" + controller_->source() + "\"; ignored.");
            return nullptr;
        }
        if (!create) return nullptr;
        AnimatorParameter p;
        p.name = name;
        p.type = type;
        return &(parameters_[name] = p);
    }
    if (it->second.type != type) {
        ReportMismatch(name, it->second.type, type);
        return nullptr;
    }
    return &it->second;
}

// Unlike Find, this never creates a parameter: without a graph, reading an unknown name quietly
// gives the getter's zero or false. The type check is left to the getters, since GetBool accepts
// triggers too.
const AnimatorParameter* Animator::FindForRead(const std::string& name) const {
    auto it = parameters_.find(name);
    if (it != parameters_.end()) return &it->second;
    if (controller_)
        ReportOnce("missing " + name, "Animator on '" + this->name() + "' has no parameter \"" + name +
                                          "\" in its graph \"" + controller_->source() + "\"; ignored.");
    return nullptr;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (auto* p = Find(name, AnimatorParameterType::Bool, true)) p->boolValue = value;
}

bool Animator::GetBool(const std::string& name) const {
    const AnimatorParameter* p = FindForRead(name);
    if (!p) return false;
    if (!Readable(p->type, AnimatorParameterType::Bool)) {
        ReportMismatch(name, p->type, AnimatorParameterType::Bool);
        return false;
    }
    return p->boolValue;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (auto* p = Find(name, AnimatorParameterType::Int, true)) p->intValue = value;
}

int Animator::GetInteger(const std::string& name) const {
    const AnimatorParameter* p = FindForRead(name);
    if (!p) return 0;
    // No conversion between number types: a float parameter read here is reported and gives 0.
    if (p->type != AnimatorParameterType::Int) {
        ReportMismatch(name, p->type, AnimatorParameterType::Int);
        return 0;
    }
    return p->intValue;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (auto* p = Find(name, AnimatorParameterType::Float, true)) p->floatValue = value;
}

float Animator::GetFloat(const std::string& name) const {
    const AnimatorParameter* p = FindForRead(name);
    if (!p) return 0;
    if (p->type != AnimatorParameterType::Float) {
        ReportMismatch(name, p->type, AnimatorParameterType::Float);
        return 0;
    }
    return p->floatValue;
}

// The trigger stays set until a transition that names it in its conditions is taken, or until it
// is reset.
void Animator::SetTrigger(const std::string& name) {
    if (auto* p = Find(name, AnimatorParameterType::Trigger, true)) p->boolValue = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (auto* p = Find(name, AnimatorParameterType::Trigger, true)) p->boolValue = false;
}

// Enters the state at once, whatever the transitions and conditions say, and uses up no triggers.
// The clip's start events wait for Advance.
void Animator::Play(const std::string& stateName) {
    if (!controller_) {
        platform::Log::Error("Animator on '" + name() + "' cannot play \"" + stateName +
                             "\": it has no state graph; give it one with SetController.");
        return;
    }
    int index = controller_->FindState(stateName);
    if (index < 0) {
        platform::Log::Error("Animator on '" + name() + "' cannot play \"" + stateName + "\": graph \"" +
                             controller_->source() + "\" has no such state.");
        return;
    }
    EnterState(index);
}

const std::string& Animator::currentStateName() const {
    // Gives the returned reference something lasting to point to when there is no state.
    static const std::string none;
    return controller_ && state_ >= 0 ? controller_->states()[state_].name : none;
}

void Animator::SetSpeed(float speed) {
    // The negated test also refuses NaN. A speed of 0 is accepted: clip time stands still, but
    // transitions without an exit time are still taken.
    if (!(speed >= 0)) {
        platform::Log::Error("Animator on '" + name() + "': a speed below 0 is not supported; kept " +
                             NumberFormat::RoundTrip(speed_) + ".");
        return;
    }
    speed_ = speed;
}

void Animator::OnEnable() {
    // A state already entered is left alone, so with keepStateOnDisable_ set the clip resumes
    // where it was.
    if (controller_ && state_ < 0) EnterState(controller_->defaultState());
    Engine::Current().Module<AnimationModule>().Add(this);
}

void Animator::OnDisable() {
    if (!keepStateOnDisable_) ResetToDefaults();
}

// Needs a graph and a valid state index. The playhead keeps a pointer into the graph's clip, so it
// must be restarted whenever controller_ changes. Entering the current state again restarts its
// clip.
void Animator::EnterState(int index) {
    state_ = index;
    playhead_.Start(&controller_->states()[index].clip);
    ++generation_;
}

// All conditions must hold; a transition with none passes, and a condition on an unknown parameter
// fails. Integers are compared as floats, so an int of 3 passes Greater with threshold 2 but not
// with 3.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        auto it = parameters_.find(c.parameter);
        if (it == parameters_.end()) return false;
        const AnimatorParameter& p = it->second;
        float value = p.type == AnimatorParameterType::Float ? p.floatValue : static_cast<float>(p.intValue);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = p.boolValue; break;
            case AnimatorConditionMode::IfNot: holds = !p.boolValue; break;
            case AnimatorConditionMode::Greater: holds = value > c.threshold; break;
            case AnimatorConditionMode::Less: holds = value < c.threshold; break;
            case AnimatorConditionMode::Equals: holds = value == c.threshold; break;
            case AnimatorConditionMode::NotEquals: holds = value != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Tells whether the playhead is at or past the exit time, given as a fraction of the clip; a
// transition without one may leave at any moment.
bool Animator::ExitReached(const AnimatorTransition& transition) const {
    if (!transition.exitTime) return true;
    const AnimationClip& clip = controller_->states()[state_].clip;
    double exit = *transition.exitTime;
    // There is no fraction to measure in a clip of no length, so it can be left once its start
    // events have been taken.
    if (clip.length <= 0) return playhead_.finished();
    // Capped at 1, since a clip that does not loop gets no further: an exit time of 1.5 means its
    // end.
    if (!clip.loop) return playhead_.normalizedTime() + 1e-9 >= std::min(exit, 1.0);
    // Below 1 the exit point recurs in each loop; from 1 up it counts loops from entering the
    // state, so 2.5 is reached halfway through the third loop and stays reached.
    if (exit < 1) return playhead_.time() / clip.length + 1e-9 >= exit;
    return playhead_.normalizedTime() + 1e-9 >= exit;
}

// Finds the earliest clip time ahead, in this loop, at which an exit time lets a transition leave,
// so that Advance can stop there and not play past it. Transitions whose conditions do not hold
// now are ignored.
double Animator::NextExitStop(double limit) const {
    const AnimationClip& clip = controller_->states()[state_].clip;
    if (clip.length <= 0) return limit;
    double now = playhead_.time();
    double best = limit;
    for (const AnimatorTransition& t : controller_->transitions()) {
        // Must match the candidate test in TryTransition, or Advance would stop for transitions
        // that cannot be taken or run past ones that can.
        bool leavesHere = t.from == state_ || (t.from < 0 && t.to != state_);
        if (!leavesHere || !t.exitTime || !ConditionsHold(t)) continue;
        double exit = *t.exitTime;
        double threshold;
        if (!clip.loop) {
            threshold = std::min(exit, 1.0) * clip.length;
        } else if (exit < 1) {
            threshold = exit * clip.length;
        } else {
            // For an exit time of 2.25 on a 2 s clip with two loops done, 0.25 remains, so the
            // stop is at 0.5 s. An exit point already passed gives a time behind the playhead and
            // is dropped below.
            double withinLoop = exit - static_cast<double>(playhead_.loops());
            if (withinLoop >= 1) continue;  // a later loop; the loop end stops first
            threshold = withinLoop * clip.length;
        }
        if (threshold > now + kTiny && threshold < best) best = threshold;
    }
    return best;
}

// Takes at most one transition. The first pass tries those from any state (a negative `from`),
// which therefore win over the current state's own; within a pass the graph's order decides. Those
// from any state skip the current state as target, so a condition that stays true does not restart
// it again and again.
bool Animator::TryTransition() {
    const auto& transitions = controller_->transitions();
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : transitions) {
            bool candidate = pass == 0 ? (t.from < 0 && t.to != state_) : t.from == state_;
            if (!candidate || !ConditionsHold(t) || !ExitReached(t)) continue;
            // Checked before triggers are cleared, so a transition put off to the next frame keeps
            // them. Returning false lets the current state go on playing.
            if (transitionsThisAdvance_ >= kMaxTransitionsPerAdvance) {
                ReportOnce("cycle", "Animator on '" + name() + "': graph \"" + controller_->source() +
                                        "\" takes more than " + std::to_string(kMaxTransitionsPerAdvance) +
                                        " transitions in one frame (a cycle?); the rest wait for the next frame.");
                return false;
            }
            // Taking the transition uses up the triggers it names; other triggers stay set.
            for (const AnimatorCondition& c : t.conditions) {
                auto it = parameters_.find(c.parameter);
                if (it != parameters_.end() && it->second.type == AnimatorParameterType::Trigger)
                    it->second.boolValue = false;
            }
            ++transitionsThisAdvance_;
            EnterState(t.to);
            return true;
        }
    }
    return false;
}

// Calls the receivers in order and says how to go on: Stopped ends the frame's work, Restarted
// means that a receiver changed the state or graph and the remaining events were dropped.
Animator::EventOutcome Animator::FireEvents(const std::vector<const AnimationEvent*>& events) {
    if (events.empty()) return EventOutcome::Done;
    Ref<Animator> self(this);
    const long long generation = generation_;
    // Keeps the events alive if a receiver replaces the graph, and shows the replacement: taking
    // the graph away does not change generation_, so the pointer is compared as well.
    const auto graph = controller_;
    const std::string stateName = currentStateName();
    for (const AnimationEvent* event : events) {
        int called = AnimationEventRegistry::Send(*gameObject(), event->function);
        if (!self) return EventOutcome::Stopped;  // destroyed at once by a receiver
        if (called == 0)
            ReportOnce("event " + event->function,
                       "Animation event \"" + event->function + "\" of state \"" + stateName + "\" on '" + name() +
                           "' reached no method: no behaviour of the object registered \"" + event->function +
                           "\" with AnimationEventRegistry.");
        if (!isActiveAndEnabled()) return EventOutcome::Stopped;
        if (generation_ != generation || controller_ != graph) return EventOutcome::Restarted;
    }
    return EventOutcome::Done;
}

void Animator::Advance(float deltaTime) {
    if (!controller_ || state_ < 0) return;
    const auto graph = controller_;  // an event may replace the graph; keep its clips alive
    transitionsThisAdvance_ = 0;
    // Held in seconds after the animator's speed but before the state's, because a transition in
    // mid-frame may lead to a state with another speed.
    double budget = static_cast<double>(deltaTime) * speed_;
    for (int step = 0; step < kMaxStepsPerAdvance; ++step) {
        if (!controller_ || state_ < 0) return;  // an event took the graph away
        // At a loop end, leaving by exit time comes before the next loop's start events.
        if (playhead_.startPending() && playhead_.loops() > 0 && TryTransition()) continue;
        // A state just entered has no loops done, so its start events fire here before any
        // transition can leave it.
        EventOutcome outcome = FireEvents(playhead_.TakeStartEvents());
        if (outcome == EventOutcome::Stopped) return;
        if (outcome == EventOutcome::Restarted) continue;
        // The new state gets whatever is left of the budget in this same frame.
        if (TryTransition()) continue;

        double rate = controller_->states()[state_].speed;
        // A finished or halted state has no use for the time left, but its transitions have been
        // tried above and will be again next frame.
        if (playhead_.finished() || rate <= 0 || budget * rate <= kTiny) return;
        double now = playhead_.time();
        double target = now + budget * rate;
        // The next event, loop end or exit point, when the frame reaches it (within slack).
        double next = std::min(playhead_.NextStop(target + 1), NextExitStop(target + 1));
        double stop = next <= target + kSlack ? next : target;
        // Clip time is turned back into budget by dividing by the rate. With 0.1 s left at rate 2
        // and a loop end 0.1 s of clip time ahead, the stop costs 0.05 and the next loop gets the
        // other 0.05.
        budget = stop >= target ? 0 : std::max(0.0, budget - (stop - now) / rate);
        // After a restart the loop goes round again, where the graph and state are read afresh.
        if (FireEvents(playhead_.MoveTo(stop)) == EventOutcome::Stopped) return;
    }
    ReportOnce("steps", "Animator on '" + name() + "': state \"" + currentStateName() +
                            "\" needs too many steps in one frame (a loop much shorter than a frame?); "
                            "the rest of the frame is skipped.");
}

}  // namespace engine

namespace engine {

// Sees the state only at the moments it is checked: one entered and left between two checks goes
// unnoticed.
WaitUntil WaitForState(Ref<Animator> ref, std::string stateName) {
    return WaitUntil{[ref, stateName = std::move(stateName)] { return !ref || ref->currentStateName() == stateName; }};
}

// Ends at the first check if the animator is not in that state to begin with.
WaitUntil WaitForStateExit(Ref<Animator> ref, std::string stateName) {
    return WaitUntil{[ref, stateName = std::move(stateName)] { return !ref || ref->currentStateName() != stateName; }};
}

// `entered` tells a state not reached yet, which keeps the wait going, from one already left,
// which ends it. A looping state counts as ended after its first full loop.
WaitUntil WaitForStateEnd(Ref<Animator> ref, std::string stateName) {
    bool entered = ref && ref->currentStateName() == stateName;
    return WaitUntil{[ref, stateName = std::move(stateName), entered]() mutable {
        if (!ref) return true;
        if (ref->currentStateName() != stateName) return entered;
        entered = true;
        return ref->normalizedTime() >= 1.0;
    }};
}

}  // namespace engine
