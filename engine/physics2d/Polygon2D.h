#pragma once
#include <vector>

#include "engine/core/Math.h"

// Outline helpers for 2D polygon colliders: point tests and splitting into convex pieces.
namespace engine::polygon2d {

/// The area enclosed by the outline, positive when it runs counterclockwise.
float SignedArea(const std::vector<Vec2>& outline);
/// Whether `p` lies inside the outline (even-odd rule, so a crossing outline still answers).
bool Contains(const std::vector<Vec2>& outline, Vec2 p);
/// The point of the outline's edges nearest to `p`.
Vec2 ClosestOnOutline(const std::vector<Vec2>& outline, Vec2 p);
/// Splits a simple outline (convex or not, either winding) into convex counterclockwise pieces of
/// at most `maxVertices` corners. Returns false when the outline is degenerate or crosses itself;
/// `pieces` then holds what could be split.
bool Decompose(const std::vector<Vec2>& outline, int maxVertices, std::vector<std::vector<Vec2>>& pieces);

}  // namespace engine::polygon2d
