/*
 * Moves a content rectangle by changing its anchored position, in answer to drags, wheel input,
 * momentum and direct requests. UpdateBounds lays out and measures view and content in the view's
 * space, and CalculateOffset then works from those stored boxes, so measuring has to come first.
 * Drag handlers place the content during the gesture, while LateUpdate estimates its speed,
 * carries the motion on after release and pulls it back to the edges. LateUpdate also compares the
 * result with the previous state and raises the change event.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Returns a reference, so the per-axis code can write x or y through an index; axis 0 is x and
// other values mean y.
float& Along(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Along(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Resistance when the content is pulled past its edge: the further, the less it follows.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // Approaches the view size but does not reach it. A pull of 100 in a view of 200 gives (1 - 1
    // / 1.275) * 200, about 43. The sign follows the input.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

// A critically damped spring toward `target` (the classic game-programming smoothing step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the elasticity is set to zero. The time step must also
    // be above zero, which LateUpdate checks.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or passed the target from either side. The output then rests on
    // the target and the velocity becomes 0.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = (output - target) / dt;
    }
    return output;
}
}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* view = viewport_.get()) return view;
    return GetComponent<RectTransform>();
}

void ScrollRect::Awake() { RectTransform::Ensure(gameObject()); }

// Drops the drag and the momentum, so that enabling the view again does not resume either.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

ScrollRect::Box ScrollRect::ViewBounds() const {
    RectTransform* view = viewport();
    if (!view) return {};
    Rect r = view->rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
    RectTransform* view = viewport();
    RectTransform* content = content_.get();
    if (!view || !content) return {};
    // Starts inverted, so the first corner sets both ends. Taking the extremes of the four corners
    // gives an upright box even when the content is rotated or scaled.
    Box box{{Mathf::Infinity, Mathf::Infinity}, {-Mathf::Infinity, -Mathf::Infinity}};
    for (const Vec3& corner : content->GetWorldCorners()) {
        Vec2 p = view->transform()->InverseTransformPoint(corner).xy();
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    // A content smaller than the view counts as the view's size, placed by its pivot.
    Box viewBox = ViewBounds();
    Vec2 size = box.size(), center = (box.min + box.max) * 0.5f;
    for (int axis = 0; axis < 2; ++axis) {
        float excess = Along(viewBox.size(), axis) - Along(size, axis);
        if (excess <= 0) continue;
        // Grows the box away from the pivot side. In a view from -100 to 100, content from 20 to
        // 100 with pivot 1 has an excess of 120: the centre goes from 60 to 0 and the box becomes
        // -100 to 100, with the top edge kept.
        Along(center, axis) -= excess * (Along(content->pivot(), axis) - 0.5f);
        Along(size, axis) = Along(viewBox.size(), axis);
    }
    return {center - size * 0.5f, center + size * 0.5f};
}

void ScrollRect::UpdateBounds() {
    if (RectTransform* view = viewport()) {
        // Layout may resize the content, so it has to finish before the boxes are measured.
        LayoutRebuilder::ForceRebuildLayoutImmediate(view);
        view->ApplyLayout();
    }
    viewBounds_ = ViewBounds();
    contentBounds_ = ContentBounds();
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    // Tests the stored boxes as if the content had moved by delta. For a view from -100 to 100 and
    // content from -150 to 150, a delta of 70 puts the left edge at -80, so the offset is -20 and
    // the allowed move is 50.
    Vec2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
    if (horizontal_) {
        if (min.x > viewBounds_.min.x)
            offset.x = viewBounds_.min.x - min.x;
        else if (max.x < viewBounds_.max.x)
            offset.x = viewBounds_.max.x - max.x;
    }
    if (vertical_) {
        if (max.y < viewBounds_.max.y)
            offset.y = viewBounds_.max.y - max.y;
        else if (min.y > viewBounds_.min.y)
            offset.y = viewBounds_.min.y - min.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* content = content_.get();
    if (!content) return;
    Vec2 current = content->anchoredPosition();
    // A locked axis keeps its current value, whatever the caller computed for it.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    // Measures again, so that the stored boxes match the new position for later offsets and for
    // the comparison in LateUpdate.
    UpdateBounds();
}

float ScrollRect::NormalizedPosition(int axis) const {
    // Measures afresh but does not rebuild the layout, so the result reflects sizes as they stand.
    Box view = ViewBounds(), content = ContentBounds();
    float hidden = Along(content.size(), axis) - Along(view.size(), axis);
    // Nothing is hidden, so there is no range to divide by; the answer is 1 when the content
    // starts before the view's near edge, otherwise 0.
    if (hidden <= 0) return Along(view.min, axis) > Along(content.min, axis) ? 1.0f : 0.0f;
    // With a view from -100 to 100 and content from -250 to 150, 200 units are hidden and the
    // position is 150 / 200 = 0.75.
    return (Along(view.min, axis) - Along(content.min, axis)) / hidden;
}

Vec2 ScrollRect::normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedPosition(0); }

float ScrollRect::verticalNormalizedPosition() const { return NormalizedPosition(1); }

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = content_.get();
    if (!content) return;
    UpdateBounds();
    float hidden = Along(contentBounds_.size(), axis) - Along(viewBounds_.size(), axis);
    // Where the content's near edge must lie for this value. With 200 hidden and a view starting
    // at -100, 0.25 asks for -150. Values outside 0 to 1 are not clamped and place the content
    // past its edge.
    float wantedMin = Along(viewBounds_.min, axis) - value * hidden;
    Vec2 anchored = content->anchoredPosition();
    float moved = Along(anchored, axis) + wantedMin - Along(contentBounds_.min, axis);
    // Momentum on this axis ends even if the content is already in place, or it would carry the
    // content away from the requested spot.
    Along(velocity_, axis) = 0;
    if (std::fabs(moved - Along(anchored, axis)) <= 0.01f) return;
    Along(anchored, axis) = moved;
    content->SetAnchoredPosition(anchored);
    UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Pressing on moving content stops it, even if no drag follows.
    if (eventData.button == PointerButton::Left) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = viewport();
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !view || !content_) return;
    UpdateBounds();
    // The start point is kept in view space, which does not move with the content. The drag begins
    // only if this conversion succeeds.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, nullptr,
                                                                  pointerStartLocal_))
        return;
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
    dragPointer_ = eventData.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = viewport();
    if (!dragging_ || eventData.pointerId != dragPointer_ || eventData.button != PointerButton::Left ||
        !isActiveAndEnabled() || !view || !content_)
        return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, nullptr, local)) return;
    UpdateBounds();
    // Measured from the start of the drag rather than added to the last position, so the
    // resistance below does not build up from event to event.
    Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vec2 offset = CalculateOffset(position - content_->anchoredPosition());
    // Brings the content back to its edge, which is the final position when clamped. Elastic
    // movement then gives back a damped part of the pull: 100 past the edge in a view of 200 shows
    // as about 43.
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    // The velocity is left alone, as it becomes the momentum LateUpdate plays out.
    if (eventData.button == PointerButton::Left && eventData.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* content = content_.get();
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    // Wheel up (positive y) shows what is above: the content moves down.
    Vec2 delta{eventData.scrollDelta.x, -eventData.scrollDelta.y};
    if (vertical_ && !horizontal_) {
        // With one axis enabled the stronger wheel direction drives it, so a sideways wheel can
        // scroll a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = content->anchoredPosition() + delta * scrollSensitivity_;
    // Elastic content may be wheeled past its edge here; LateUpdate brings it back.
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.get();
    if (!content) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    // A frame without elapsed time skips the motion, since speeds are found by dividing by dt.
    if (dt > 0) {
        Vec2 offset = CalculateOffset({});
        if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
            Vec2 position = content->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                float& speed = Along(velocity_, axis);
                bool enabled = axis == 0 ? horizontal_ : vertical_;
                if (!enabled) {
                    speed = 0;
                } else if (movementType_ == MovementType::Elastic && Along(offset, axis) != 0) {
                    float& p = Along(position, axis);
                    // The target is the edge itself, the current position plus the offset.
                    // Momentum on this axis feeds the spring as its starting velocity.
                    p = SmoothDamp(p, p + Along(offset, axis), speed, elasticity_, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                } else if (inertia_) {
                    // The power makes the slowdown independent of frame rate: at 0.135, two steps
                    // of half a second each keep about 0.367, together 0.135.
                    speed *= std::pow(decelerationRate_, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                    Along(position, axis) += speed * dt;
                } else {
                    speed = 0;
                }
            }
            if (movementType_ == MovementType::Clamped)
                position += CalculateOffset(position - content->anchoredPosition());
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia_) {
            // Estimates the drag speed from the movement since the previous LateUpdate. Blending
            // by dt * 10, which is 20 percent at 0.02 seconds, smooths out uneven pointer events.
            Vec2 moved = (content->anchoredPosition() - previousPosition_) / dt;
            velocity_ = Vec2::Lerp(velocity_, moved, dt * 10);
        }
    }
    // Compares against the last recorded state, so moves made by drag, wheel or layout since then
    // are also reported, in one event per frame.
    if (viewBounds_ != previousViewBounds_ || contentBounds_ != previousContentBounds_ ||
        content->anchoredPosition() != previousPosition_) {
        // Recorded before the listeners run, so a listener that moves the content causes a new
        // event next frame instead of having its move absorbed.
        UpdatePrevious();
        onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::UpdatePrevious() {
    previousPosition_ = content_ ? content_->anchoredPosition() : Vec2{};
    previousViewBounds_ = viewBounds_;
    previousContentBounds_ = contentBounds_;
}

}  // namespace engine
