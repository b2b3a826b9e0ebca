#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Canvas;
class GameObject;

/// Finds the graphics of its canvas under a screen point; the event system asks every enabled
/// raycaster. Sits on a root canvas; the canvases below it are cast with it.
class GraphicRaycaster : public Behaviour {
public:
    /// The canvas on this object, or nullptr.
    Canvas* canvas() const;
    /// Appends the hits under `screenPoint`, front first (later siblings and children in front).
    /// A hit is a raycast-target graphic, enabled and active, whose rectangle holds the point and
    /// that no canvas group or mask above hides there.
    void Raycast(Vec2 screenPoint, std::vector<RaycastResult>& results) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Collect(const GameObject* object, Vec2 screenPoint, int sortingOrder, int& depth,
                 std::vector<RaycastResult>& hits) const;
};

}  // namespace engine
