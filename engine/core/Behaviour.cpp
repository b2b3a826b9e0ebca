#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine::Current().OnBehaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(this, std::move(routine)); }

void Behaviour::StopRoutine(RoutineHandle handle) { Engine::Current().StopRoutine(handle); }

void Behaviour::StopAllRoutines() { Engine::Current().StopRoutinesOf(this); }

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
