#pragma once
#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Math.h"

/// What every carried thing (a dragged creature, food, a bottle) shares.
namespace carrying {

/// Order in the "Default" layer of a thing while a finger carries it: in front of creatures (0),
/// furniture and food, behind the hints (40 and up) and the edge shadows.
constexpr int CARRIED_SORTING_ORDER = 30;

/// The finger's screen point kept on the screen: a finger that slides off the edge leaves the
/// carried thing at the edge, never out of sight.
inline engine::Vec3 OnScreen(engine::Vec3 screen) {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    if (w > 0) screen.x = std::clamp(screen.x, 0.0f, w);
    if (h > 0) screen.y = std::clamp(screen.y, 0.0f, h);
    return screen;
}

/// The world point a carried thing sits at: where the finger (plus the thing's offset from it)
/// is, in this frame's view. Exact, not eased: an easing step scaled by a long frame overshoots
/// the finger and, below 10 frames a second, swings further every frame.
inline engine::Vec3 WorldUnderFinger(engine::Camera& camera, engine::Vec3 finger, engine::Vec3 offset) {
    return camera.ScreenToWorldPoint(OnScreen(finger) + offset);
}

}  // namespace carrying
