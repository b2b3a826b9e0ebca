#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

/// Rocks a moving part of an item (a chair's body, a stroller's basket) while the item's animator
/// plays one of the rocking states: one swing to each side per play of the state, eased back to
/// rest when the state is left.
class Rocker : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> target;
    std::vector<std::string> rockingStates;
    /// Degrees to each side.
    float amplitude = 8;

    void Update() override;
    float angle() const { return angle_; }

private:
    float angle_ = 0;
};
