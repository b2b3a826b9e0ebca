#pragma once
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

/// Rectangle helpers for UI elements.
class RectTransformExtensions {
public:
    /// The element's world rectangle, centred on its world position, sized by size x world scale.
    static engine::Rect WorldRect(const engine::RectTransform& rectTransform);
    /// Whether the two world rectangles overlap with positive area (touching edges do not).
    static bool Overlaps(const engine::RectTransform& a, const engine::RectTransform& b);
    /// As Overlaps; with `allowInverse`, rectangles of negative width or height are normalised first.
    static bool Overlaps(const engine::RectTransform& a, const engine::RectTransform& b, bool allowInverse);
    /// Lower-left corner at the first world corner, size = rectangle size x world scale.
    static engine::Rect GetWorldRect(const engine::RectTransform& rectTransform);
    /// Lower-left corner at the anchored position, size = the rectangle's size.
    static engine::Rect ViewportRect(const engine::RectTransform& rectTransform);
};
