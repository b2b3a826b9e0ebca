#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class JumpingController;

namespace engine {
class Transform;
}

/// A developer's jump check: a marker follows the pointer, and a press makes the creature jump to it.
class JumpingControllerInputManager : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> debugCircle;
    engine::Ref<JumpingController> controller;

    void Start() override;
    void Update() override;
};
