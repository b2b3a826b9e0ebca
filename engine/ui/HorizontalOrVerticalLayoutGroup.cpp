/*
 * Lays children out in a line along one axis and fits each to the padded space on the other, with
 * `vertical_` choosing which axis is which. ChildSizes gives one child's min, preferred and
 * flexible sizes, Input combines them into what the group asks for, and SetLayout shares out the
 * size the group really has. Along the row SetLayout calls Input again, so the request and the
 * placement rest on the same figures and must change together.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

HorizontalOrVerticalLayoutGroup::LayoutInput HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child,
                                                                                      int axis) const {
    bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
    bool expand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    LayoutInput sizes;
    if (control) {
        sizes.min = LayoutUtility::GetMinSize(child, axis);
        sizes.preferred = LayoutUtility::GetPreferredSize(child, axis);
        sizes.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // An uncontrolled child's current size is both its min and its preferred, so its slot
        // can't shrink when space is short.
        Rect r = child.rect();
        sizes.min = sizes.preferred = axis == 0 ? r.width : r.height;
    }
    // Raises the weight to at least 1, also for an uncontrolled child: its slot then grows along
    // the row while the child keeps its size.
    if (expand) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

HorizontalOrVerticalLayoutGroup::LayoutInput HorizontalOrVerticalLayoutGroup::Input(int axis) const {
    float padding = axis == 0 ? this->padding().horizontal() : this->padding().vertical();
    bool alongRow = (axis == 1) == vertical_;
    LayoutInput total;
    std::vector<RectTransform*> children = rectChildren();
    for (RectTransform* child : children) {
        LayoutInput sizes = ChildSizes(*child, axis);
        if (alongRow) {
            total.min += sizes.min;
            total.preferred += sizes.preferred;
            total.flexible += sizes.flexible;
        } else {
            // Children share the space across the row, so the largest need decides, not the sum.
            total.min = std::max(total.min, sizes.min);
            total.preferred = std::max(total.preferred, sizes.preferred);
            total.flexible = std::max(total.flexible, sizes.flexible);
        }
    }
    // Three children have two gaps. The test also keeps the unsigned `size() - 1` from wrapping
    // when there are no children.
    if (alongRow && children.size() > 1) {
        float gaps = spacing_ * static_cast<float>(children.size() - 1);
        total.min += gaps;
        total.preferred += gaps;
    }
    total.min += padding;
    // Padding goes into min and preferred but not into flexible, which is a weight and not a
    // length.
    total.preferred = std::max(total.preferred + padding, total.min);
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    RectTransform* self = rectTransform();
    if (!self) return;
    float size = axis == 0 ? self->rect().width : self->rect().height;
    float padding = axis == 0 ? this->padding().horizontal() : this->padding().vertical();
    bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
    float alignment = GetAlignmentOnAxis(axis);
    std::vector<RectTransform*> children = rectChildren();

    if ((axis == 1) != vertical_) {
        // Across the row: each child fills the padded space, within its min and preferred sizes.
        float inner = size - padding;
        for (RectTransform* child : children) {
            LayoutInput sizes = ChildSizes(*child, axis);
            // std::clamp needs an upper bound no lower than the min, hence the max. With size 200,
            // padding 20, min 50 and preferred 80, the child gets 80, or 180 if it is flexible.
            float largest = std::max(sizes.min, sizes.flexible > 0 ? size : sizes.preferred);
            float required = std::clamp(inner, sizes.min, largest);
            float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                Rect r = child->rect();
                float own = axis == 0 ? r.width : r.height;
                // A child 80 wide in a slot of 180 moves in by 50 at alignment 0.5.
                SetChildAlongAxis(*child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }

    LayoutInput total = Input(axis);
    float position = axis == 0 ? this->padding().left : this->padding().top;
    float flexibleShare = 0;
    // The total already holds padding and gaps. Without padding, width 400, spacing 10 and two
    // children of preferred 100 and flexible 1 leave 190, so each grows by 95: 195 + 10 + 195 =
    // 400.
    float surplus = size - total.preferred;
    if (surplus > 0) {
        // With no flexible child the row moves as a block. GetStartOffset adds the padding itself,
        // so it is taken off first.
        if (total.flexible == 0)
            position = GetStartOffset(axis, total.preferred - padding);
        else
            flexibleShare = surplus / total.flexible;
    }
    float minToPreferred = 0;
    // Totals of min 100 and preferred 300 in 200 units give 0.5, putting each child halfway. Below
    // the min total this clamps to 0, so children keep their min and run past the end. The test
    // avoids dividing by zero.
    if (total.min != total.preferred) minToPreferred = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
    for (RectTransform* child : children) {
        LayoutInput sizes = ChildSizes(*child, axis);
        float childSize = Mathf::Lerp(sizes.min, sizes.preferred, minToPreferred) + sizes.flexible * flexibleShare;
        if (control) {
            SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            Rect r = child->rect();
            float own = axis == 0 ? r.width : r.height;
            SetChildAlongAxis(*child, axis, position + (childSize - own) * alignment);
        }
        // Steps by the slot, not by the child's own size, so an uncontrolled child doesn't shift
        // those after it.
        position += childSize + spacing_;
    }
}

}  // namespace engine
