#pragma once
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/core/Math.h"
#include "foundation/touch/IClickable.h"
#include "foundation/touch/IDraggable.h"

/// What a finger does, as the scene touch controller decided in its touch-begin handling.
enum class TOUCH_TYPE { CAMERA_SCROLL = 0, OBJECT_DRAG = 1, CLICK = 2, UI = 3 };

/// The text of a touch type as logs show it ("CAMERA_SCROLL").
const char* ToString(TOUCH_TYPE type);

/// One finger from the moment it touches until it lifts: its last engine touch, what it does,
/// and how far it has moved recently. Owned by TouchControls.
class TouchInput {
public:
    /// Seconds of frame time the recent-movement window keeps (at least).
    static constexpr float MOVEMENT_WINDOW_SECONDS = 0.25f;
    /// Seconds of frame time the window must span before its distance counts.
    static constexpr float THRESHOLD_WINDOW_SECONDS = 0.2f;

    /// Starts a record at the touch's position with an empty movement window.
    explicit TouchInput(const engine::Touch& touch);

    /// Pixels travelled since touch-down (sum of the frame-to-frame distances).
    float clickDistanceMoved() const { return clickDistanceMoved_; }
    /// The engine touch stored last (finger id, position, phase).
    engine::Touch touch;
    /// Starts as CAMERA_SCROLL.
    TOUCH_TYPE type = TOUCH_TYPE::CAMERA_SCROLL;
    /// What this finger drags, or none.
    TouchableRef<IDraggable> dragObject;
    /// What this finger presses, or none.
    TouchableRef<IClickable> clickObject;
    /// Pixels moved in the last frame.
    engine::Vec2 frameDeltaPosition;
    /// (frame time in seconds, (|dx|, |dy|) in pixels) per frame, newest last.
    std::vector<std::pair<float, engine::Vec2>> frameMovements;
    /// Screen position at the last frame, in pixels.
    engine::Vec2 lastTouchPos;
    /// Screen position where the finger touched down, in pixels.
    engine::Vec2 originalTouchPos;

    /// Records this frame's movement (scaled frame time) and trims the window to the newest
    /// entries that span more than a quarter second.
    void AddNewFrame(const engine::Touch& touch);
    /// Pixels moved over the window once it spans more than 0.2 s; the largest float before that.
    float DragThresholdCalcs() const;
    /// Where the finger touched down.
    engine::Vec2 GetOriginalTouchPosition() const { return originalTouchPos; }

private:
    float clickDistanceMoved_ = 0;
};
