#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

/// Places the children in one row (or column) with `spacing` between them. Along the row each
/// child gets its preferred size (its min size when space is short), and space left over goes
/// to the flexible children; across the row it fills the padded rectangle or keeps its own size.
/// With "control child size" off a child keeps its own size and only moves.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    /// Units between neighbouring children.
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }
    /// The group sets the children's widths / heights (from their layout elements).
    bool childControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool control) { childControlWidth_ = control; }
    bool childControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool control) { childControlHeight_ = control; }
    /// Children count as flexible along this axis, sharing the space left over.
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool expand) { childForceExpandWidth_ = expand; }
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool expand) { childForceExpandHeight_ = expand; }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    LayoutInput Input(int axis) const override;
    void SetLayout(int axis) override;

private:
    LayoutInput ChildSizes(const RectTransform& child, int axis) const;

    bool vertical_;
    float spacing_ = 0;
    bool childControlWidth_ = false;
    bool childControlHeight_ = false;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
};

}  // namespace engine
