/*
 * Shared helpers for groups that place children: which children count, where a block of content
 * starts, and how one child is put in position. A group's SetLayout typically gathers
 * rectChildren, finds its start with GetStartOffset and passes each child to SetChildAlongAxis,
 * one axis at a time.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const { return GetComponent<RectTransform>(); }

void LayoutGroup::Awake() { RectTransform::Ensure(gameObject()); }

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> children;
    for (Transform* child : transform()->children()) {
        GameObject* object = child->gameObject();
        // Tests the child's own active flag, so an inactive parent doesn't empty the list.
        if (!object->activeSelf() || object->IsMarkedForDestroy()) continue;
        if (auto* rect = object->GetComponent<RectTransform>()) children.push_back(rect);
    }
    return children;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment_) : VerticalFractionFromTop(childAlignment_);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    RectTransform* rect = rectTransform();
    float available = rect ? (axis == 0 ? rect->rect().width : rect->rect().height) : 0;
    float padding = axis == 0 ? padding_.horizontal() : padding_.vertical();
    // With width 300, padding 10 left and 20 right, and content of 150, the surplus is 120;
    // centred, the content starts at 10 + 60 = 70 from the rectangle's edge. Content that is too
    // large makes the surplus negative and, when centred, spills over both sides.
    float surplus = available - (requiredSpaceWithoutPadding + padding);
    return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    if (axis == 0) {
        child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, position, size);
    } else {
        child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, position, size);
    }
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) {
    Rect r = child.rect();
    SetChildAlongAxis(child, axis, position, axis == 0 ? r.width : r.height);
}

}  // namespace engine
