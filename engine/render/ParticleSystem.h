#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

/// What Stop does with the particles already out.
enum class ParticleSystemStopBehavior {
    /// No new particles; those out live their life.
    StopEmitting,
    /// No new particles, and those out vanish at once.
    StopEmittingAndClear,
};

/// Main settings of a particle system.
struct ParticleSystemMain {
    /// Seconds of one emission cycle.
    float duration = 5;
    /// Emits cycle after cycle until stopped.
    bool loop = true;
    /// Seconds a particle lives.
    float startLifetime = 5;
    Color startColor = Color::white();
    /// Starts playing each time it is enabled.
    bool playOnAwake = true;
};

/// Emitter shape: a circle of `radius`, scaled.
struct ParticleSystemShape {
    float radius = 1;
    Vec3 scale = Vec3::one();
};

/// A particle effect. Headless it keeps only its state, advanced by scaled time in the animate
/// stage: emitting for `duration` (again and again when looping) after Play; playing while it
/// emits or while particles it emitted are still alive (up to `startLifetime` after emission
/// stopped). Disabling it stops and clears it. Make one from a template with Instantiate;
/// destroy it later with engine::Destroy(object, delay).
class ParticleSystem : public Behaviour {
public:
    ParticleSystemMain& main() { return main_; }
    const ParticleSystemMain& main() const { return main_; }
    ParticleSystemShape& shape() { return shape_; }
    const ParticleSystemShape& shape() const { return shape_; }

    /// Starts emitting from the start of a cycle (unless already emitting); with children, also
    /// every particle system below this object. Systems on inactive objects are left alone.
    void Play(bool withChildren = true);
    /// Stops emitting; with children, also the systems below this object.
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    /// Removes the particles already out (emission goes on if it was on).
    void Clear(bool withChildren = true);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_; }
    /// Seconds into the current emission cycle.
    float time() const { return static_cast<float>(time_); }

    /// Advances by `deltaTime` seconds; the particle module calls this each frame.
    void Advance(float deltaTime);

    /// Joins the particle module; plays when `playOnAwake`.
    void OnEnable() override;
    /// Stops and clears.
    void OnDisable() override;

private:
    friend class ParticleModule;
    void PlayOne();
    void StopOne(ParticleSystemStopBehavior behavior);
    void ClearOne();

    ParticleSystemMain main_;
    ParticleSystemShape shape_;
    bool playing_ = false;
    bool emitting_ = false;
    double time_ = 0;
    double particlesLeft_ = 0;  // seconds until the last particle out dies, once emission stopped
    bool registered_ = false;
};

}  // namespace engine
