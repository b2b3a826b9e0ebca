#pragma once

namespace engine {

class RectTransform;

/// The sizes the layout elements on an object ask for, combined: the highest layout priority
/// wins, the largest value among equals; none gives 0 (flexible: 0). Preferred is never below min.
class LayoutUtility {
public:
    /// `axis` 0 is horizontal, 1 vertical.
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
};

}  // namespace engine
