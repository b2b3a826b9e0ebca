#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

/// Height of a walkable polygon: y = baseHeight + slopeX * x + slopeZ * z (world units).
struct NavMeshPlane {
    float baseHeight = 0;
    float slopeX = 0;
    float slopeZ = 0;
    float HeightAt(float x, float z) const { return baseHeight + slopeX * x + slopeZ * z; }
    bool operator==(const NavMeshPlane&) const = default;
};

/// One authored walkable polygon: points are world (x, z) pairs in order (either winding),
/// `area` is the area index 0..31 that area masks select (bit 1 << area).
struct NavMeshPolygon {
    std::vector<Vec2> points;
    int area = 0;
    NavMeshPlane plane;
    bool operator==(const NavMeshPolygon&) const = default;
};

/// Everything the walkable area is made of: walkable polygons (their union) minus the
/// blocking polygons of the enabled obstacles (world x, z).
struct NavMeshSource {
    std::vector<NavMeshPolygon> walkable;
    std::vector<std::vector<Vec2>> obstacles;
    bool operator==(const NavMeshSource&) const = default;
};

/// Result of a walkable-point query.
struct NavMeshHit {
    /// The walkable point found, on the surface.
    Vec3 position;
    /// Distance from the query point, world units.
    float distance = 0;
    /// Area bit (1 << area) of the polygon under the point.
    int mask = 0;
};

/// How far a point may lie from the walkable area and still count as on it (path ends, agents).
struct NavMeshQueryExtents {
    /// Sideways distance in x/z, world units.
    float horizontal = 0.5f;
    /// Up/down distance from the surface, world units.
    float vertical = 2.0f;
};

/// The path-finding geometry behind NavMesh and NavMeshAgent. Our polygon implementation is the
/// reference; a baked-mesh library could implement the same calls.
class NavMeshBackend {
public:
    virtual ~NavMeshBackend() = default;
    /// Replaces the geometry.
    virtual void Build(const NavMeshSource& source) = 0;
    /// Nearest walkable point (3D distance) within `maxDistance` on the areas of `areaMask`.
    virtual std::optional<NavMeshHit> SamplePosition(Vec3 position, float maxDistance, int areaMask) = 0;
    /// The walkable point nearest in x/z within the extents, or none: "is this point on the mesh".
    virtual std::optional<Vec3> FindOnMesh(Vec3 position, NavMeshQueryExtents extents, int areaMask) = 0;
    /// Shortest path from `from` to `to`; corners start at the start point on the surface.
    /// Invalid when `from` is not on the mesh; Partial (ending at the reachable point nearest to
    /// `to` in x/z) when `to` is off the mesh or cannot be reached.
    virtual NavMeshPathStatus CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshQueryExtents extents,
                                            std::vector<Vec3>& corners) = 0;
    /// True when the straight x/z segment stays on the walkable area.
    virtual bool IsStraightWalkable(Vec3 from, Vec3 to, int areaMask) = 0;
    /// From a walkable point toward `to`, as far as the walkable area allows, sliding along the
    /// edge it meets; the result is on the surface.
    virtual Vec3 MoveAlongSurface(Vec3 from, Vec3 to, int areaMask) = 0;
};

}  // namespace engine
