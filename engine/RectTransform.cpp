/*
 * Places rectangles relative to their parent's. Each setter stores its value and calls
 * ApplyLayout, which turns anchors, pivot and anchored position into a local position and then
 * does the same for the children. The final size is worked out from the parent chain whenever
 * rect() is called, while positions change only when ApplyLayout runs.
 */
#include "engine/RectTransform.h"

#include "engine/GameObject.h"

namespace engine {

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    anchoredPosition_ = position;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vec2 size) {
    sizeDelta_ = size;
    ApplyLayout();
}

void RectTransform::SetPivot(Vec2 pivot) {
    pivot_ = pivot;
    ApplyLayout();
}

// Solves the size formula of rect() for sizeDelta: with anchors 0 to 1 in a parent 300 wide, a
// size of 200 stores -100.
void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    Vec2 parent = ParentSize();
    if (horizontal)
        sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * parent.x;
    else
        sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * parent.y;
    ApplyLayout();
}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform()->parent();
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::ParentSize() const {
    RectTransform* parent = parentRect();
    // With no parent rectangle the anchors add nothing, and sizeDelta alone is the size.
    return parent ? parent->rect().size() : Vec2{};
}

Rect RectTransform::rect() const {
    Vec2 parent = ParentSize();
    Vec2 size{(anchorMax_.x - anchorMin_.x) * parent.x + sizeDelta_.x,
              (anchorMax_.y - anchorMin_.y) * parent.y + sizeDelta_.y};
    // The pivot is the local origin: 100 wide with pivot 0.5 runs from -50 to 50.
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    const Transform* t = transform();
    return {t->TransformPoint({r.xMin(), r.yMin(), 0}), t->TransformPoint({r.xMin(), r.yMax(), 0}),
            t->TransformPoint({r.xMax(), r.yMax(), 0}), t->TransformPoint({r.xMax(), r.yMin(), 0})};
}

void RectTransform::ApplyLayout() {
    if (RectTransform* parent = parentRect()) {
        // With a parent from -100 to 100, anchors 0 to 1 and pivot 0.25, the reference x is -50.
        Rect p = parent->rect();
        // The anchors' reference point for this pivot, in the parent's local space.
        float refX = p.xMin() + (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x) * p.width;
        float refY = p.yMin() + (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y) * p.height;
        Vec3 local = transform()->localPosition();
        transform()->SetLocalPosition({refX + anchoredPosition_.x, refY + anchoredPosition_.y, local.z});
    }
    // Children follow even if this object did not move, since their reference points depend on its
    // size and pivot.
    for (Transform* child : transform()->children())
        if (auto* childRect = child->gameObject()->GetComponent<RectTransform>()) childRect->ApplyLayout();
}

}  // namespace engine
