/*
 * Limits raycasts to the mask's own rectangle.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* RectMask2D::rectTransform() const { return GetComponent<RectTransform>(); }

void RectMask2D::Awake() { RectTransform::Ensure(gameObject()); }

bool RectMask2D::IsRaycastLocationValid(Vec2 screenPoint, const Camera* camera) const {
    RectTransform* rect = rectTransform();
    // A disabled mask, or one without a rectangle, lets every point through; the null test must
    // come before `*rect`.
    return !isActiveAndEnabled() || !rect ||
           RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, camera);
}

}  // namespace engine
