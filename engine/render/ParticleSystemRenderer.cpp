/*
 * Takes bounds and visibility from the particle system's settings and state, not from particle
 * positions.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

Bounds ParticleSystemRenderer::localBounds() const {
    const ParticleSystem* ps = GetComponent<ParticleSystem>();
    if (!ps) return {};
    const ParticleSystemShape& shape = ps->shape();
    // Uses the diameter: radius 2 with an x scale of 3 gives 12.
    return Bounds(Vec3::zero(), Vec3::Scale(shape.scale, Vec3::one() * (2 * shape.radius)));
}

bool ParticleSystemRenderer::hasGeometry() const {
    const ParticleSystem* ps = GetComponent<ParticleSystem>();
    return ps && ps->isPlaying();
}

}  // namespace engine
