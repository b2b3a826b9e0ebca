#pragma once
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Object.h"

namespace engine {

class ParticleSystem;

/// Advances particle systems in the animate stage by scaled time, in the order they were enabled.
class ParticleModule : public EngineModule {
public:
    /// Adds an enabled system once; it stays until it is disabled or destroyed.
    void Add(ParticleSystem* system);
    /// Advances every system.
    void OnAnimate(float deltaTime, float unscaledDeltaTime) override;

private:
    std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace engine
