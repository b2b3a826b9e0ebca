#pragma once
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"

namespace engine {

/// An animation state machine: named bool, int, float and trigger parameters, and an optional
/// authored state graph (AnimatorController) that they drive. Advanced in the animate stage of each
/// frame by scaled time while enabled and active; clip events then call methods of this object's
/// behaviours by name (AnimationEventRegistry). An event naming a method nobody registered is
/// logged once per animator and skipped.
///
/// Without a graph the animator only records parameters: the first Set of a name fixes its type,
/// and triggers stay set until reset. With a graph, only its parameters exist; others are logged
/// once and ignored. A trigger stays set until a transition that tests it is taken, or ResetTrigger.
class Animator : public Behaviour {
public:
    /// Uses `graph` (nullptr: none): parameters take its defaults and the default state starts.
    void SetController(std::shared_ptr<const AnimatorController> graph);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    /// Sets a bool parameter.
    void SetBool(const std::string& name, bool value);
    /// A bool's value, or whether a trigger is set; false for an unknown name.
    bool GetBool(const std::string& name) const;
    /// Sets an int parameter ("MovementLoops").
    void SetInteger(const std::string& name, int value);
    /// An int's value; 0 for an unknown name.
    int GetInteger(const std::string& name) const;
    /// Sets a float parameter ("Blend").
    void SetFloat(const std::string& name, float value);
    /// A float's value; 0 for an unknown name.
    float GetFloat(const std::string& name) const;
    /// Sets a trigger; it stays set until a transition that tests it is taken.
    void SetTrigger(const std::string& name);
    /// Clears a trigger that no transition has taken yet.
    void ResetTrigger(const std::string& name);

    /// Jumps to `stateName` at its start; an unknown name (or no graph) is logged and ignored.
    void Play(const std::string& stateName);
    /// Name of the state now playing; empty without a graph.
    const std::string& currentStateName() const;
    /// Loops completed in the current state plus the fraction of the current one (a non-looping
    /// state stops at 1); 0 without a graph.
    double normalizedTime() const { return playhead_.normalizedTime(); }

    /// Multiplies the playback speed of every state; negative values are refused.
    float speed() const { return speed_; }
    void SetSpeed(float speed);
    /// When false (the default), disabling the animator returns its parameters to their defaults
    /// and its graph to the default state; when true both are kept.
    bool keepAnimatorControllerStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepAnimatorControllerStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    /// Advances by `deltaTime` seconds; the animation module calls this each frame.
    void Advance(float deltaTime);

    /// Joins the animation module; starts the default state if none is playing.
    void OnEnable() override;
    /// Resets parameters and state unless they are kept.
    void OnDisable() override;

private:
    friend class AnimationModule;
    enum class EventOutcome { Done, Restarted, Stopped };

    AnimatorParameter* Find(const std::string& name, AnimatorParameterType type, bool create);
    const AnimatorParameter* FindForRead(const std::string& name) const;
    void ResetToDefaults();
    void EnterState(int index);
    bool TryTransition();
    bool ConditionsHold(const AnimatorTransition& transition) const;
    bool ExitReached(const AnimatorTransition& transition) const;
    double NextExitStop(double limit) const;
    EventOutcome FireEvents(const std::vector<const AnimationEvent*>& events);
    void ReportOnce(const std::string& key, const std::string& message) const;
    void ReportMismatch(const std::string& parameter, AnimatorParameterType actual, AnimatorParameterType asked) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::unordered_map<std::string, AnimatorParameter> parameters_;
    int state_ = -1;
    ClipPlayhead playhead_;
    long long generation_ = 0;  // counts state entries, so event handlers that call Play are noticed
    int transitionsThisAdvance_ = 0;
    float speed_ = 1;
    bool keepStateOnDisable_ = false;
    bool registered_ = false;
    mutable std::set<std::string> reported_;
};

/// Routine waits on an animator, checked once per frame from the next frame on; routines run before
/// animation advances, so a state change shows in the frame after it. Each also resumes once the
/// animator is gone, so a waiting routine never hangs. Store the wait in a local before `co_await`.
/// Resumes when the animator is in `stateName`.
WaitUntil WaitForState(Ref<Animator> animator, std::string stateName);
/// Resumes when the animator is no longer in `stateName`.
WaitUntil WaitForStateExit(Ref<Animator> animator, std::string stateName);
/// Resumes when `stateName`'s clip has played to its end (a looping state: its first loop), or the
/// animator has left that state. Awaited while another state plays, it waits for the named one to
/// come and end.
WaitUntil WaitForStateEnd(Ref<Animator> animator, std::string stateName);

}  // namespace engine
