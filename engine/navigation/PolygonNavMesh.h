#pragma once
#include <memory>

#include "engine/navigation/NavMeshBackend.h"

namespace engine {

/// Path finding over authored polygons: the walkable region is the union of the walkable polygons
/// of the queried areas minus the obstacles (edges count as walkable). Paths are exact shortest
/// paths: A visibility graph over the region's corners searched with Dijkstra, ties broken by
/// corner order, so results are deterministic. Per-mask graphs are built on first use after Build.
class PolygonNavMesh final : public NavMeshBackend {
public:
    PolygonNavMesh();
    ~PolygonNavMesh() override;

    void Build(const NavMeshSource& source) override;
    std::optional<NavMeshHit> SamplePosition(Vec3 position, float maxDistance, int areaMask) override;
    std::optional<Vec3> FindOnMesh(Vec3 position, NavMeshQueryExtents extents, int areaMask) override;
    NavMeshPathStatus CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshQueryExtents extents,
                                    std::vector<Vec3>& corners) override;
    bool IsStraightWalkable(Vec3 from, Vec3 to, int areaMask) override;
    Vec3 MoveAlongSurface(Vec3 from, Vec3 to, int areaMask) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
