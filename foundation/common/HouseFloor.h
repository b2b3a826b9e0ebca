#pragma once
#include <algorithm>

/// The house's tilted floor: the plane y = z × tan 20° that grown creatures stand on and the
/// furniture is laid on, and the depth bands creatures keep to. Plain numbers, low enough for
/// every folder that puts something on the floor (creatures, items, story, the house itself).
namespace housefloor {

/// The floor's tilt, degrees.
inline constexpr float TILT_DEGREES = 20.0f;
/// tan 20°: the height the floor gains per unit of depth.
inline constexpr float TANGENT = 0.36397022f;
/// The slope a live house starts with: one float step above TANGENT, as it always was. Positions
/// placed while a house lives use it; the plain rule below uses TANGENT.
inline constexpr float LIVE_HOUSE_TANGENT = 0.36397025f;
/// 1 / tan 20°: the depth per unit of floor height.
inline constexpr float COTANGENT = 2.74747753f;
/// The floor heights GetFloorZFromY takes; heights outside are clamped to these.
inline constexpr float LOWEST_Y = -2.8f;
inline constexpr float HIGHEST_Y = 2.1f;

/// The depths a grown creature stays within, front and back.
inline constexpr float BOUNDS_FRONT_Z = -7.75f;
inline constexpr float BOUNDS_BACK_Z = 4.9f;
/// The depths a finger may drag a creature to; the back one keeps it in front of the furniture.
inline constexpr float DRAG_FRONT_Z = -7.75f;
inline constexpr float DRAG_BACK_Z = 0.95f;

/// The floor's height at depth z.
constexpr float GetFloorYFromZ(float z) { return z * TANGENT; }
/// The depth of a floor height, clamped to the floor's band of heights.
constexpr float GetFloorZFromY(float y) { return std::clamp(y, LOWEST_Y, HIGHEST_Y) * COTANGENT; }

}  // namespace housefloor
