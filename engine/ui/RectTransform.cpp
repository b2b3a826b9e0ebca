/*
 * Turns anchors, pivot, anchored position and size into a local position for the Transform, and
 * reads direct moves of that Transform back into the anchored position. Setters run in a fixed
 * order: CaptureTree takes over outside moves, the fields change, then ApplyLayout places this
 * element and the rectangles below it. The placed fields remember the last placement, and
 * comparing them with the current local position reveals an outside move. Sizes are not cached:
 * rect() works them out through the chain of parent rectangles on each call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    CaptureTree();
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLayout();
}

Vec2 RectTransform::anchoredPosition() const {
    if (!MovedFromOutside()) return anchoredPosition_;
    // Reparented with the world pose kept: the move is relative to the new parent's anchors.
    Vec2 reference = transform()->parent() == placedParent_ ? placedReference_ : ReferencePoint();
    return transform()->localPosition().xy() - reference;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    // Capturing first matters here: a pending outside move would otherwise be found by the Capture
    // inside ApplyLayout and overwrite the position just set.
    CaptureTree();
    anchoredPosition_ = position;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vec2 size) {
    CaptureTree();
    sizeDelta_ = size;
    ApplyLayout();
}

void RectTransform::SetPivot(Vec2 pivot) {
    CaptureTree();
    pivot_ = pivot;
    ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    // Solves rect() for the size delta. With anchors at 0 and 1, a parent 400 wide and a wanted
    // size of 300, the delta becomes 300 - 400 = -100.
    CaptureTree();
    Vec2 parent = ParentSize();
    if (horizontal)
        sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * parent.x;
    else
        sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * parent.y;
    ApplyLayout();
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vec2::Scale(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vec2::Scale(sizeDelta_, Vec2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vec2 offset) {
    CaptureTree();
    // The lower-left corner moves while the upper-right stays. With pivot 0.5, size 100 and
    // position 0, going from -50 to -70 is a change of -20: the size grows to 120, the position
    // becomes -10, and the far corner stays at 50.
    Vec2 change = offset - offsetMin();
    sizeDelta_ -= change;
    anchoredPosition_ += Vec2::Scale(change, Vec2::one() - pivot_);
    ApplyLayout();
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    CaptureTree();
    Vec2 change = offset - offsetMax();
    sizeDelta_ += change;
    anchoredPosition_ += Vec2::Scale(change, pivot_);
    ApplyLayout();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    CaptureTree();
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool farEdge = edge == Edge::Right || edge == Edge::Top;
    float anchor = farEdge ? 1.0f : 0.0f;
    float& anchorMin = horizontal ? anchorMin_.x : anchorMin_.y;
    float& anchorMax = horizontal ? anchorMax_.x : anchorMax_.y;
    float& sizeDelta = horizontal ? sizeDelta_.x : sizeDelta_.y;
    float& anchored = horizontal ? anchoredPosition_.x : anchoredPosition_.y;
    float pivot = horizontal ? pivot_.x : pivot_.y;
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    // The pivot lies inward from the edge by the inset plus its share of the size. For the right
    // edge with inset 10, size 80 and pivot 0.5 this gives -10 - 40 = -50, so the right side ends
    // at -10.
    anchored = farEdge ? -inset - size * (1.0f - pivot) : inset + size * pivot;
    ApplyLayout();
}

// Looks at the direct parent alone. A plain object in between makes the element a root for layout.
RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform()->parent();
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::ParentSize() const {
    RectTransform* parent = parentRect();
    return parent ? parent->rect().size() : Vec2{};
}

Vec2 RectTransform::ReferencePoint() const {
    RectTransform* parent = parentRect();
    if (!parent) return {};
    Rect p = parent->rect();
    // Interpolates between the anchors by the pivot. For a parent spanning -100 to 100, anchors
    // 0.25 and 0.75 and pivot 0, x is -100 + 0.25 * 200 = -50.
    return {p.xMin() + (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x) * p.width,
            p.yMin() + (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y) * p.height};
}

bool RectTransform::MovedFromOutside() const {
    // The comparison is exact and ignores z, so a change of depth does not count as a move. An
    // element that was not placed, such as a root, has nothing to compare with.
    return placed_ && transform()->localPosition().xy() != placedLocal_;
}

void RectTransform::Capture() {
    if (!MovedFromOutside()) return;
    // Must be read before the placed fields below change, since it is derived from them.
    // Afterwards MovedFromOutside is false, so a second Capture does nothing.
    anchoredPosition_ = anchoredPosition();
    // The moved spot now stands for that anchored position against this reference.
    placedLocal_ = transform()->localPosition().xy();
    placedReference_ = placedLocal_ - anchoredPosition_;
    placedParent_ = transform()->parent();
}

void RectTransform::CaptureTree() {
    Capture();
    for (Transform* child : transform()->children())
        if (auto* childRect = child->gameObject()->GetComponent<RectTransform>()) childRect->CaptureTree();
}

Rect RectTransform::rect() const {
    Vec2 parent = ParentSize();
    Vec2 size{(anchorMax_.x - anchorMin_.x) * parent.x + sizeDelta_.x,
              (anchorMax_.y - anchorMin_.y) * parent.y + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vec3{r.xMin(), r.yMin(), 0}, Vec3{r.xMin(), r.yMax(), 0}, Vec3{r.xMax(), r.yMax(), 0},
            Vec3{r.xMax(), r.yMin(), 0}};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vec3, 4> corners = GetLocalCorners();
    const Transform* t = transform();
    for (Vec3& corner : corners) corner = t->TransformPoint(corner);
    return corners;
}

void RectTransform::ApplyLayout() {
    // Covers direct calls, which have not gone through CaptureTree; without it an outside move
    // would be overwritten by the old anchored position.
    Capture();
    if (parentRect()) {
        Vec2 reference = ReferencePoint();
        Vec2 local = reference + anchoredPosition_;
        // Layout is flat, so z is carried over unchanged.
        transform()->SetLocalPosition({local.x, local.y, transform()->localPosition().z});
        placed_ = true;
        placedReference_ = reference;
        placedLocal_ = local;
        placedParent_ = transform()->parent();
    } else {
        // A root keeps its Transform as it is, but its children are still placed, because their
        // reference points depend on its size and pivot.
        placed_ = false;
    }
    for (Transform* child : transform()->children())
        if (auto* childRect = child->gameObject()->GetComponent<RectTransform>()) childRect->ApplyLayout();
}

RectTransform* RectTransform::Ensure(GameObject* object) {
    if (auto* rect = object->GetComponent<RectTransform>()) return rect;
    auto* rect = object->AddComponent<RectTransform>();
    // The object stays where it is: its current spot becomes the anchored position.
    rect->anchoredPosition_ = object->transform()->localPosition().xy() - rect->ReferencePoint();
    rect->ApplyLayout();
    return rect;
}

}  // namespace engine
