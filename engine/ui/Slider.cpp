/*
 * Turns set values and pointer positions into one clamped number and shows it through the anchors
 * of two rectangles. Value changes go through Set, which clamps, stores, redraws and then raises
 * the event; a change of bounds, direction or rectangle also redraws by itself. Dragging runs the
 * other way: the pointer's place becomes a fraction of the area, then a value handed to Set.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Set(value_, true);
    // Set returns early when the value is still in range, yet its fraction has moved, so the
    // redraw is repeated here: 5 in 0..10 sits at 0.5, but at 1/6 once the minimum is 4.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(minValue_, maxValue_, value)); }

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

float Slider::ClampValue(float value) const {
    // The bounds may be given in reverse, so they are ordered before clamping.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    float clamped = Mathf::Clamp(value, lo, hi);
    return wholeNumbers_ ? static_cast<float>(RoundHalfEven(clamped)) : clamped;
}

void Slider::Set(float value, bool notify) {
    float clamped = ClampValue(value);
    // Compared after clamping: in a range of 0..1, setting 7 while at 1 changes nothing and raises
    // no event.
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float fraction = normalizedValue();
    int axis = horizontal() ? 0 : 1;
    auto along = [axis](Vec2& v) -> float& { return axis == 0 ? v.x : v.y; };
    if (RectTransform* fill = fillRect_.get()) {
        Vec2 min = Vec2::zero(), max = Vec2::one();
        if (reversed())
            along(min) = 1 - fraction;
        else
            along(max) = fraction;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect_.get()) {
        Vec2 min = Vec2::zero(), max = Vec2::one();
        // Both anchors meet at one point along the axis: at fraction 0.3 the handle sits at 0.3,
        // or at 0.7 when reversed, where the fill spans 0.7 to 1.
        along(min) = along(max) = reversed() ? 1 - fraction : fraction;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = nullptr;
    if (RectTransform* handle = handleRect_.get()) area = handle->parentRect();
    if (!area)
        if (RectTransform* fill = fillRect_.get()) area = fill->parentRect();
    if (!area) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position, nullptr, local)) return;
    Rect r = area->rect();
    float length = horizontal() ? r.width : r.height;
    if (length <= 0) return;
    // Measured from the area's near edge: xMin -100, width 200 and local x -40 give 60 / 200 =
    // 0.3. Clamping holds the end value when the pointer leaves the area.
    float fraction = Mathf::Clamp01(((horizontal() ? local.x - r.xMin() : local.y - r.yMin())) / length);
    SetNormalizedValue(reversed() ? 1 - fraction : fraction);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button == PointerButton::Left && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left && isActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace engine
