#pragma once
#include "engine/input/Input.h"

class TouchInput;

namespace engine {
class Transform;
}

/// What a finger means in one scene (camera scroll, object drag, click, UI). Each scene installs
/// its own with TouchControls::SetInterface on its first frame; TouchControls calls it from its
/// per-frame poll. Records are valid for the duration of the call; hold finger ids, not records.
class ISceneTouchController {
public:
    virtual ~ISceneTouchController() = default;
    /// A new finger; sets the record's type (it arrives as CAMERA_SCROLL).
    virtual void TouchBegin(TouchInput& touch) = 0;
    /// A finger still down; `phase` is only ever Moved or Stationary.
    virtual void TouchContinue(TouchInput& touch, engine::TouchPhase phase) = 0;
    /// A finger lifted, or the platform took it away (Canceled from the device ends the same way).
    virtual void TouchEnd(TouchInput& touch) = 0;
    /// The touch hub dropped the finger (touches switched off).
    virtual void TouchCancel(TouchInput& touch) = 0;
    /// Hands the finger over to `dragObject`, a node that appeared under it.
    virtual void AssignDragObjectToTouch(TouchInput& touchInput, engine::Transform* dragObject) = 0;
    /// The finger now scrolls the camera (its type is already CAMERA_SCROLL).
    virtual void ChangeTouchToCameraScroll(TouchInput& touchInput) = 0;
};
