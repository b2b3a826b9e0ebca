#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

/// Shape of a navigation obstacle, in the object's local x/z.
enum class NavMeshObstacleShape { Box, Polygon };

/// Cuts its shape out of the walkable area while enabled and active; paths go around it and
/// agents keep out. Moving, resizing or switching it takes effect at the next query.
class NavMeshObstacle : public Behaviour {
public:
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    /// Box centre and size in local space (x and z are used).
    Vec3 center;
    Vec3 size{1, 1, 1};
    /// Polygon corners as local (x, z) pairs, for the Polygon shape.
    std::vector<Vec2> points;

    /// The blocking polygon in world (x, z), through the object's transform; empty when the
    /// shape has no area.
    std::vector<Vec2> WorldPolygon() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
