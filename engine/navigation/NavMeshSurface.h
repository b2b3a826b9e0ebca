#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/navigation/NavMeshBackend.h"

namespace engine {

/// Authored walkable polygons (world x, z; the object's transform is not applied, like the scene's
/// floor data). Walkable while the component is enabled and its object active.
class NavMeshSurface : public Behaviour {
public:
    /// Adds a polygon; false, with an error logged, for fewer than 3 points, an area outside
    /// 0..31 or a non-finite value.
    bool AddPolygon(const NavMeshPolygon& polygon);
    void ClearPolygons();
    const std::vector<NavMeshPolygon>& polygons() const { return polygons_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<NavMeshPolygon> polygons_;
};

}  // namespace engine
