/*
 * Keeps one entry per registered particle system and walks the list once per animate stage,
 * advancing the enabled ones and dropping the rest.
 */
#include "engine/render/ParticleModule.h"

#include "engine/render/ParticleSystem.h"

namespace engine {

void ParticleModule::Add(ParticleSystem* system) {
    if (!system || system->registered_) return;
    system->registered_ = true;
    systems_.emplace_back(system);
}

void ParticleModule::OnAnimate(float deltaTime, float) {
    for (size_t i = 0; i < systems_.size(); ++i) {
        ParticleSystem* system = systems_[i].get();
        if (!system) continue;
        if (!system->isActiveAndEnabled()) {
            system->registered_ = false;
            // Only emptied here; erasing after the loop keeps the indexes steady during the walk.
            systems_[i].reset();
            continue;
        }
        system->Advance(deltaTime);
    }
    std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r; });
}

}  // namespace engine
