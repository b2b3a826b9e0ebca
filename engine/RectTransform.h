#pragma once
#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

/// Layout rectangle of a UI element, relative to its parent's rectangle. The element's
/// Transform keeps its world pose; this component places it (local position) from the anchors,
/// anchored position and pivot, and gives its size. A root element (no parent rectangle) is
/// sized by `sizeDelta` alone, as a canvas is.
class RectTransform : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchors(Vec2 min, Vec2 max);
    /// Position of the pivot relative to the anchors' reference point, in parent units.
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 position);
    /// Size beyond the anchors' span (the whole size when both anchors meet).
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 size);
    /// Pivot as a fraction of the rectangle (0.5, 0.5 = centre).
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot);
    /// Sets the size along the anchors' span, as the layout calls do.
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

    /// The rectangle in local units, relative to the pivot.
    Rect rect() const;
    /// The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    /// The parent's rectangle component, if any.
    RectTransform* parentRect() const;
    /// Puts the Transform where the anchors and anchored position say (children too).
    void ApplyLayout();

private:
    Vec2 ParentSize() const;
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
