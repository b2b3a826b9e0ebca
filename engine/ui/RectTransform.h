#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

/// Layout rectangle of a UI element, relative to its parent's rectangle. The element's
/// Transform keeps its world pose; this component places it (local position) from the anchors,
/// anchored position and pivot, and gives its size. A root element (no parent rectangle) is
/// sized by `sizeDelta` alone, as a canvas is.
///
/// Moving the Transform directly (a drag, a world-position tween) is taken over as the new
/// anchored position the next time it is read or the element is placed, so both stay consistent.
class RectTransform : public Component {
public:
    /// A side of the parent's rectangle (SetInsetAndSizeFromParentEdge).
    enum class Edge { Left, Right, Top, Bottom };

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchors(Vec2 min, Vec2 max);
    void SetAnchorMin(Vec2 min) { SetAnchors(min, anchorMax_); }
    void SetAnchorMax(Vec2 max) { SetAnchors(anchorMin_, max); }
    /// Position of the pivot relative to the anchors' reference point, in parent units.
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    /// Size beyond the anchors' span (the whole size when both anchors meet).
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 size);
    /// Pivot as a fraction of the rectangle (0.5, 0.5 = centre).
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot);
    /// Sets the size along the anchors' span, as the layout calls do.
    void SetSizeWithCurrentAnchors(bool horizontal, float size);
    /// Lower-left corner relative to the lower-left anchor, in parent units.
    Vec2 offsetMin() const;
    void SetOffsetMin(Vec2 offset);
    /// Upper-right corner relative to the upper-right anchor, in parent units.
    Vec2 offsetMax() const;
    void SetOffsetMax(Vec2 offset);
    /// Anchors both anchors of one axis to `edge`, `inset` units in from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// The rectangle in local units, relative to the pivot.
    Rect rect() const;
    /// The four corners in local space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetLocalCorners() const;
    /// The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    /// The parent's rectangle component, if any.
    RectTransform* parentRect() const;
    /// Puts the Transform where the anchors and anchored position say (children too).
    void ApplyLayout();

    /// The object's rectangle, added (keeping the object where it is) when it has none; UI
    /// components call this when they wake.
    static RectTransform* Ensure(GameObject* object);

private:
    Vec2 ParentSize() const;
    /// The anchors' reference point for the pivot, in the parent's local space.
    Vec2 ReferencePoint() const;
    bool MovedFromOutside() const;
    /// Takes over a direct move of the Transform before the layout values change.
    void Capture();
    /// Capture here and below: a move must be read against the rectangles it was made in.
    void CaptureTree();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    // What the last placement wrote, to tell a direct move of the Transform from our own.
    bool placed_ = false;
    Vec2 placedReference_;
    Vec2 placedLocal_;
    const Transform* placedParent_ = nullptr;
};

}  // namespace engine
