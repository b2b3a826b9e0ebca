#pragma once
#include "engine/render/Renderer.h"

namespace engine {

/// Draws the particles of the ParticleSystem on its object with its material (the texture the
/// particles show). Its bounds are the emitter shape: radius x shape scale around the object.
class ParticleSystemRenderer : public Renderer {
public:
    Bounds localBounds() const override;
    /// The object's particle system is playing.
    bool hasGeometry() const override;
};

}  // namespace engine
