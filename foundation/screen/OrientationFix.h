#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

/// Shrinks the loader's intro art on a portrait screen, where it would not fit.
class OrientationFix : public engine::Behaviour {
public:
    /// The intro art's node.
    engine::Ref<engine::Transform> owl;

    /// In portrait, owl's scale becomes (0.3, 0.3, its z).
    void Start() override;
};
