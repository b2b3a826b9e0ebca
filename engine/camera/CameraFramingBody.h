#pragma once
#include "engine/camera/CameraState.h"
#include "engine/core/Math.h"

namespace engine {

class VirtualCamera;

/// Body stage that frames the virtual camera's follow target with no damping: the camera moves
/// the least amount that puts the target inside the dead zone. When the target's object holds a
/// CameraTargetGroup, the group's box is framed and the view size fitted to it.
class CameraFramingBody {
public:
    /// Dead zone size as fractions of the view, 0..2 (1 = the whole view: no follow inside it).
    float deadZoneWidth = 0;
    float deadZoneHeight = 0;
    /// Where the dead zone is centred, as a view fraction (0.5 = middle).
    float screenX = 0.5f;
    float screenY = 0.5f;
    /// World offset added to the target's position before framing.
    Vec3 trackedObjectOffset;
    /// Limits of the view size fitted to a target group (half heights, world units).
    float minimumOrthoSize = 1.0f;
    float maximumOrthoSize = 5000.0f;

    /// Moves `state` to frame `camera`'s follow target; nothing without a target.
    void MutateCameraState(const VirtualCamera& camera, CameraState& state) const;
};

}  // namespace engine
