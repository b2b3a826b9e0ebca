/*
 * Turns a local box or polygon into a world x/z outline and keeps the obstacle registered with the
 * navigation module while enabled. The module asks for the outline at every refresh, so changes
 * need no notification.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include "engine/core/Engine.h"
#include "engine/navigation/NavigationModule.h"

namespace engine {

std::vector<Vec2> NavMeshObstacle::WorldPolygon() const {
    std::vector<Vec2> local;
    if (shape == NavMeshObstacleShape::Box) {
        float hx = size.x * 0.5f, hz = size.z * 0.5f;
        // The module skips obstacles whose outline is empty.
        if (hx <= 0 || hz <= 0) return {};
        local = {{center.x - hx, center.z - hz}, {center.x + hx, center.z - hz},
                 {center.x + hx, center.z + hz}, {center.x - hx, center.z + hz}};
    } else {
        if (points.size() < 3) return {};
        local = points;
    }
    std::vector<Vec2> world;
    for (Vec2 p : local) {
        // Height is dropped after the transform, so a tilted shape blocks its projection.
        Vec3 w = transform()->TransformPoint({p.x, center.y, p.y});
        world.push_back({w.x, w.z});
    }
    return world;
}

void NavMeshObstacle::OnEnable() { Engine::Current().Module<NavigationModule>().AddObstacle(this); }

void NavMeshObstacle::OnDisable() {
    if (auto* module = Engine::Current().FindModule<NavigationModule>()) module->RemoveObstacle(this);
}

}  // namespace engine
