#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

/// Swings a lid or door of an item open while a bool of the item's animator is set and shut when
/// it is cleared, easing its turn about its own pivot over `seconds`.
class Hinge : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> target;
    std::string parameter = "Open";
    /// Degrees when open (counter-clockwise).
    float openAngle = 40;
    float seconds = 0.25f;

    void Update() override;
    /// 0 shut to 1 open.
    float openness() const { return openness_; }

private:
    float openness_ = 0;
};
