/*
 * Turns one finger's positions into two measures: total travel since touch-down and distance over
 * a short recent window. AddNewFrame feeds both and moves lastTouchPos on, so it must run once per
 * frame; DragThresholdCalcs only sums what it left.
 */
#include "foundation/touch/TouchInput.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"

const char* ToString(TOUCH_TYPE type) {
    switch (type) {
        case TOUCH_TYPE::CAMERA_SCROLL: return "CAMERA_SCROLL";
        case TOUCH_TYPE::OBJECT_DRAG: return "OBJECT_DRAG";
        case TOUCH_TYPE::CLICK: return "CLICK";
        case TOUCH_TYPE::UI: return "UI";
    }
    return "UNKNOWN";
}

TouchInput::TouchInput(const engine::Touch& touch)
    : touch(touch), lastTouchPos(touch.position), originalTouchPos(touch.position) {}

void TouchInput::AddNewFrame(const engine::Touch& frameTouch) {
    frameDeltaPosition = frameTouch.position - lastTouchPos;
    // Absolute values keep a wobble from cancelling itself: +5 then -5 pixels in x counts as 10.
    frameMovements.emplace_back(engine::Time::deltaTime(),
                                engine::Vec2{std::fabs(frameDeltaPosition.x), std::fabs(frameDeltaPosition.y)});

    // Keep the newest entries whose times first exceed the window; the oldest entry never
    // completes the sum, so a window that only the whole list exceeds stays as it is.
    float sum = 0;
    // With 0.1 s frames, the newest three entries reach 0.3 s, so anything older is erased.
    for (std::size_t i = frameMovements.size(); i-- > 1;) {
        sum += frameMovements[i].first;
        if (sum > MOVEMENT_WINDOW_SECONDS) {
            frameMovements.erase(frameMovements.begin(), frameMovements.begin() + static_cast<long>(i));
            break;
        }
    }

    clickDistanceMoved_ += frameDeltaPosition.Magnitude();
    lastTouchPos = frameTouch.position;
}

float TouchInput::DragThresholdCalcs() const {
    float time = 0;
    engine::Vec2 moved;
    for (const auto& [seconds, delta] : frameMovements) {
        time += seconds;
        moved = moved + delta;
    }
    // A window still too short reports the largest float, so a new finger never falls below a
    // distance limit.
    if (time > THRESHOLD_WINDOW_SECONDS) return moved.Magnitude();
    return std::numeric_limits<float>::max();
}
