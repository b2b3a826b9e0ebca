#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Transform.h"

/// Shrinks the loader's intro art on a portrait screen, where it would not fit.
class OrientationFix : public engine::Behaviour {
public:
    /// The intro art's node.
    engine::Ref<engine::Transform> owl;

    /// In portrait, owl's scale becomes (0.3, 0.3, its z).
    void Start() override;
};
