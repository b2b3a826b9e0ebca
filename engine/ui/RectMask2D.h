#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace engine {

class RectTransform;

/// Clips the UI below it to its rectangle: a scroll view's viewport. Headless there is nothing
/// to draw, so clipping means that raycasts outside the rectangle miss everything below it.
class RectMask2D : public Behaviour, public ICanvasRaycastFilter {
public:
    RectTransform* rectTransform() const;

    bool IsRaycastLocationValid(Vec2 screenPoint, const Camera* camera) const override;
    void Awake() override;
};

}  // namespace engine
