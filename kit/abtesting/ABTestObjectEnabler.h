#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"

/// Marks a scene object that belongs to one variant of an A/B test; the object starts hidden.
class ABTestObjectEnabler : public engine::Behaviour {
public:
    std::int32_t testID = 0;
    std::int32_t variantID = 0;

    /// Deactivates the object.
    void Awake() override;
};
