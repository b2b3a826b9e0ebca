#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBackend.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

/// Queries on the current engine's walkable area: the union of the enabled NavMeshSurface
/// polygons minus the enabled NavMeshObstacle shapes. Area masks select polygons by area index
/// (bit 1 << area); AllAreas selects every polygon.
class NavMesh {
public:
    static constexpr int AllAreas = -1;
    /// How far a path's start or end may lie from the walkable area and still count as on it.
    static constexpr NavMeshQueryExtents kQueryExtents{};

    /// The walkable point nearest to `sourcePosition` (3D distance) within `maxDistance`, or none.
    static std::optional<NavMeshHit> SamplePosition(Vec3 sourcePosition, float maxDistance, int areaMask);
    /// Fills `path` with the shortest walkable path. Returns false, with status Invalid, when the
    /// source is not on the walkable area; a target that is off it or cannot be reached gives a
    /// Partial path to the reachable point nearest to it (true).
    static bool CalculatePath(Vec3 sourcePosition, Vec3 targetPosition, int areaMask, NavMeshPath& path);
};

}  // namespace engine
