#pragma once
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

/// World extents of an orthographic camera's view, for the sound roll-off, the camera rig,
/// hints, parallax and level layout. The screen's size gives the aspect.
class CameraExtentions {
public:
    /// (half width, half height) in world units: (size x screen width / screen height, size).
    /// (0, 0) with the error "Camera is not orthographic!" for a perspective camera.
    static engine::Vec2 Extents(const engine::Camera* camera);
    /// The view's lower-left world corner: camera position minus Extents.
    static engine::Vec2 BoundsMin(const engine::Camera* camera);
    /// The view's upper-right world corner: camera position plus Extents.
    static engine::Vec2 BoundsMax(const engine::Camera* camera);
    /// Lower-left corner at the camera's position (not centred on it), size twice the Extents.
    static engine::Rect GetCameraRect(const engine::Camera* camera);
    /// Twice the y of the main camera's viewport corner (1, 1) at depth 0, in world units.
    static float GetScreenToWorldHeight();
    /// Twice the x of the main camera's viewport corner (1, 1) at depth 0, in world units.
    static float GetScreenToWorldWidth();
};
