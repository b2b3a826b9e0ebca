#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

/// The sprite over an unreachable part of the house; the active area's confiner shows and hides it.
class InactiveAreaMask : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    void Awake() override;
};
