#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

/// Moves a background layer with the camera, by a share of the camera's position.
class Parallax : public engine::Behaviour {
public:
    /// The camera it follows.
    engine::Ref<engine::Transform> cam;
    /// Share of the camera's position the layer moves by (1 moves with the camera).
    float parallaxStrength = 1;

    engine::Vec3 startPos() const { return startPos_; }
    engine::Vec3 dist() const { return dist_; }

    // After the camera rig has placed the camera for the frame.
    int ExecutionOrder() const override { return 1200; }
    void Start() override;
    void LateUpdate() override;

private:
    engine::Vec3 startPos_;
    engine::Vec3 dist_;
};
