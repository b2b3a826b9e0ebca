/*
 * Resizes the object's rectangle to its minimum or preferred layout size, one axis at a time,
 * leaving unconstrained axes alone.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Awake() { RectTransform::Ensure(gameObject()); }

void ContentSizeFitter::Fit(int axis) {
    FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
    RectTransform* rect = GetComponent<RectTransform>();
    if (fit == FitMode::Unconstrained || !rect) return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                         : LayoutUtility::GetPreferredSize(*rect, axis);
    Rect current = rect->rect();
    // Axis 0 is the width, axis 1 the height; a rectangle that already has the size is not written
    // again.
    if ((axis == 0 ? current.width : current.height) != size) rect->SetSizeWithCurrentAnchors(axis == 0, size);
}

}  // namespace engine
