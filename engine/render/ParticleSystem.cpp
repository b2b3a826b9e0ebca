/*
 * Models a particle effect with two flags and two clocks, without simulating single particles.
 * Play, Stop and Clear go through ForSystems to PlayOne, StopOne and ClearOne on each system,
 * while Advance moves the cycle clock and, once emission has ended, the countdown to the last
 * particle's death. playing_ turns false only in ClearOne, and only while emission is off.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/ParticleModule.h"

namespace engine {
namespace {

// Stepped float frames rarely sum to a duration exactly.
constexpr double kSlack = 1e-6;

template <class F>
void ForSystems(ParticleSystem* self, bool withChildren, F&& action) {
    if (!withChildren) {
        if (self->isActiveAndEnabled()) action(self);
        return;
    }
    // Self first, then the children depth-first; inactive objects are not collected.
    std::vector<Ref<ParticleSystem>> systems;
    for (ParticleSystem* ps : self->gameObject()->GetComponentsInChildren<ParticleSystem>()) systems.emplace_back(ps);
    for (auto& ref : systems)
        if (ref && ref->isActiveAndEnabled()) action(ref.get());
}

}  // namespace

void ParticleSystem::Play(bool withChildren) {
    ForSystems(this, withChildren, [](ParticleSystem* ps) { ps->PlayOne(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSystems(this, withChildren, [behavior](ParticleSystem* ps) { ps->StopOne(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(this, withChildren, [](ParticleSystem* ps) { ps->ClearOne(); });
}

void ParticleSystem::PlayOne() {
    if (emitting_) return;
    emitting_ = true;
    playing_ = true;
    time_ = 0;
    Engine::Current().Module<ParticleModule>().Add(this);
}

void ParticleSystem::StopOne(ParticleSystemStopBehavior behavior) {
    if (emitting_) {
        emitting_ = false;
        // The newest particle is taken as born right now, so the countdown is one full lifetime.
        particlesLeft_ = std::max(0.0f, main_.startLifetime);
    }
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear || particlesLeft_ <= kSlack) ClearOne();
}

void ParticleSystem::ClearOne() {
    particlesLeft_ = 0;
    if (!emitting_) playing_ = false;
}

void ParticleSystem::Advance(float deltaTime) {
    if (!playing_) return;
    double left = deltaTime;
    if (emitting_) {
        double duration = std::max(0.0f, main_.duration);
        if (main_.loop) {
            // fmod keeps the overshoot: at 4.9 of a 5 second cycle, a 0.2 step gives 0.1. A zero
            // duration is kept out because fmod would return NaN.
            time_ = duration > 0 ? std::fmod(time_ + left, duration) : 0;
            return;
        }
        double toEnd = std::max(0.0, duration - time_);
        if (left + kSlack < toEnd) {
            time_ += left;
            return;
        }
        // The cycle ended within this frame; its last particles age for the rest of it.
        time_ = duration;
        emitting_ = false;
        particlesLeft_ = std::max(0.0f, main_.startLifetime);
        // With 0.1 left in the cycle and a 0.3 step, the particles age by 0.2 in this same frame.
        left = std::max(0.0, left - toEnd);
    }
    particlesLeft_ -= left;
    if (particlesLeft_ <= kSlack) ClearOne();
}

void ParticleSystem::OnEnable() {
    Engine::Current().Module<ParticleModule>().Add(this);
    if (main_.playOnAwake) PlayOne();
}

void ParticleSystem::OnDisable() {
    // Must come before ClearOne, which leaves playing_ set while emission is on.
    emitting_ = false;
    ClearOne();
}

}  // namespace engine
