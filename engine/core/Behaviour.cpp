/*
 * Gives a behaviour its enabled flag, routines and delayed calls by passing requests on to the
 * current engine, with itself as owner. The one thing kept here is the list that maps keys to
 * routine handles. Handles in it can outlive their routines, so lookups ask the engine whether a
 * routine still runs.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again raises no OnEnable or OnDisable.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine::Current().OnBehaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(this, std::move(routine)); }

void Behaviour::StopRoutine(RoutineHandle handle) { Engine::Current().StopRoutine(handle); }

void Behaviour::StopAllRoutines() { Engine::Current().StopRoutinesOf(this); }

RoutineHandle Behaviour::StartRoutine(const std::string& key, Routine routine) {
    Engine& engine = Engine::Current();
    // Drops the entries of routines that have ended, as nothing removes them when a routine
    // finishes by itself.
    std::erase_if(keyedRoutines_, [&engine](const auto& entry) { return !engine.IsRoutineRunning(entry.second); });
    StopRoutine(key);
    RoutineHandle handle = engine.StartRoutine(this, std::move(routine));
    // The engine runs the routine up to its first wait inside StartRoutine, so it can be over
    // already; an ended one is not listed.
    if (!handle || !engine.IsRoutineRunning(handle)) return handle;  // ended before its first wait
    // It may have started another routine under the same key before its first wait: that one
    // came later, so it replaces this one.
    if (RoutineUnder(key)) {
        engine.StopRoutine(handle);
        return handle;
    }
    keyedRoutines_.emplace_back(key, handle);
    return handle;
}

void Behaviour::StopRoutine(const std::string& key) {
    for (auto it = keyedRoutines_.begin(); it != keyedRoutines_.end(); ++it)
        if (it->first == key) {
            RoutineHandle handle = it->second;
            // The entry goes before the stop: destroying the routine's frame runs destructors,
            // which may use this list and make the iterator invalid.
            keyedRoutines_.erase(it);
            Engine::Current().StopRoutine(handle);
            return;
        }
}

RoutineHandle Behaviour::RoutineUnder(const std::string& key) const {
    // A key whose routine has ended may still be listed; it reads as 0.
    for (const auto& [k, handle] : keyedRoutines_)
        if (k == key) return Engine::Current().IsRoutineRunning(handle) ? handle : 0;
    return 0;
}

void Behaviour::Invoke(const std::string& name, float delay, std::function<void()> call) {
    Engine::Current().AddDelayedCall(this, name, delay, 0, false, std::move(call));
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float interval, std::function<void()> call) {
    Engine::Current().AddDelayedCall(this, name, delay, interval, false, std::move(call));
}

void Behaviour::CancelInvoke(const std::string& name) { Engine::Current().CancelDelayedCalls(this, &name); }

void Behaviour::CancelInvoke() { Engine::Current().CancelDelayedCalls(this, nullptr); }

bool Behaviour::IsInvoking(const std::string& name) const { return Engine::Current().HasDelayedCall(this, name); }

int Behaviour::DelayedCall(float delay, std::function<void()> call, bool unscaled) {
    return Engine::Current().AddDelayedCall(this, "", delay, 0, unscaled, std::move(call));
}

void Behaviour::CancelDelayedCall(int handle) { Engine::Current().CancelDelayedCall(handle); }

}  // namespace engine
