#pragma once
#include "engine/core/Behaviour.h"

/// Keeps its object on the tilted house floor: every frame y = depth × tan 20°.
class AnimalEditModeFlooring : public engine::Behaviour {
public:
    /// tan(20°) as this component has always used it (the house uses 0.36397022).
    static constexpr float FloorTangent = 0.36397025f;
    void Update() override;
};
