/*
 * Validates and stores walkable polygons and keeps the surface registered with the navigation
 * module while enabled. The module gathers the polygons at every refresh and rebuilds when they
 * differ from the last build.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/navigation/NavigationModule.h"
#include "platform/Log.h"

namespace engine {

bool NavMeshSurface::AddPolygon(const NavMeshPolygon& polygon) {
    // A NaN never equals itself, so one stored value would make that comparison fail and force a
    // rebuild at every refresh.
    bool finite = std::isfinite(polygon.plane.baseHeight) && std::isfinite(polygon.plane.slopeX) &&
                  std::isfinite(polygon.plane.slopeZ);
    for (Vec2 p : polygon.points) finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
    if (polygon.points.size() < 3 || polygon.area < 0 || polygon.area > 31 || !finite) {
        platform::Log::Error("NavMeshSurface(" + name() +
                             ") - a walkable polygon needs 3 or more finite points and an area 0..31; skipped.");
        return false;
    }
    polygons_.push_back(polygon);
    return true;
}

void NavMeshSurface::ClearPolygons() { polygons_.clear(); }

void NavMeshSurface::OnEnable() { Engine::Current().Module<NavigationModule>().AddSurface(this); }

void NavMeshSurface::OnDisable() {
    if (auto* module = Engine::Current().FindModule<NavigationModule>()) module->RemoveSurface(this);
}

}  // namespace engine
