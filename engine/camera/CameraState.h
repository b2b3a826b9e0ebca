#pragma once
#include "engine/core/Math.h"

namespace engine {

/// Stages of a virtual camera's pipeline, in the order they run; extensions are called after each.
enum class CameraStage { Body = 0, Aim = 1, Noise = 2, Finalize = 3 };

/// What a virtual camera computes for the output camera in one update.
struct CameraState {
    /// Where the body put the camera; written back to the virtual camera's object.
    Vec3 rawPosition;
    /// Offsets added on top of the raw position (confiner, noise); not written back.
    Vec3 positionCorrection;
    /// Half the view height in world units.
    float orthographicSize = 5.0f;
    /// Width / height of the output view.
    float aspect = 1.0f;

    /// The position the output camera takes.
    Vec3 finalPosition() const { return rawPosition + positionCorrection; }
};

}  // namespace engine
