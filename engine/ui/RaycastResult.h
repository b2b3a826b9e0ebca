#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Graphic;
class GraphicRaycaster;

/// One UI element under a screen point, as the raycasters report it.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<GraphicRaycaster> raycaster;
    /// The canvas's sort order (higher is in front).
    int sortingOrder = 0;
    /// Draw position within its canvas (higher is in front: later siblings and children).
    int depth = 0;
    /// The screen point that was cast, pixels from the bottom-left.
    Vec2 screenPosition;
    /// The hit point in world space (screen pixels on an overlay canvas).
    Vec3 worldPosition;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace engine
