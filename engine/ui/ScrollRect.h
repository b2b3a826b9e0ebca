#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

/// A scroll view: a content rectangle moved inside a viewport by dragging or scrolling, with
/// momentum after a drag and an elastic pull back at the edges. The content is a child of the
/// viewport (the scroll view's own rectangle when no viewport is set). Other components may
/// forward their drag and scroll events to it (nested lists). Movement runs on unscaled time.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType {
        /// The content may move anywhere.
        Unrestricted,
        /// The content may be pulled past its edges and springs back.
        Elastic,
        /// The content stops at its edges.
        Clamped,
    };

    /// Raised with the normalized position whenever the content or view moved.
    UIEvent<Vec2> onValueChanged{"ScrollRect.onValueChanged"};

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    /// The visible area (the scroll view's own rectangle when none is set).
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool vertical) { vertical_ = vertical; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    /// Seconds the elastic pull back takes, roughly.
    float elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    /// Keep moving after a drag.
    bool inertia() const { return inertia_; }
    void SetInertia(bool inertia) { inertia_ = inertia; }
    /// Fraction of the speed kept after one second (0.135 by default).
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = rate; }
    /// Units moved per unit of wheel movement.
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float sensitivity) { scrollSensitivity_ = sensitivity; }

    /// Units per second the content moves on its own.
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
    /// Stops the momentum at once.
    void StopMovement() { velocity_ = {}; }

    /// The scroll position per axis: 0 shows the left / bottom edge of the content, 1 the right /
    /// top edge. A content not larger than the view reads 0 or 1 by where it sits.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const;
    /// 0 scrolls to the left edge.
    void SetHorizontalNormalizedPosition(float position) { SetNormalizedPosition(position, 0); }
    float verticalNormalizedPosition() const;
    /// 0 scrolls to the bottom, 1 to the top.
    void SetVerticalNormalizedPosition(float position) { SetNormalizedPosition(position, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void Awake() override;
    void OnDisable() override;
    /// Momentum and elastic return, then onValueChanged when anything moved.
    void LateUpdate() override;

private:
    struct Box {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        bool operator==(const Box&) const = default;
    };
    void SetNormalizedPosition(float value, int axis);
    float NormalizedPosition(int axis) const;
    /// Lays the view's subtree out, then measures the view and the content in the view's space.
    void UpdateBounds();
    Box ContentBounds() const;
    Box ViewBounds() const;
    /// How far the content must move to stay in the view if it were moved by `delta`.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    void UpdatePrevious();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1;

    Vec2 velocity_;
    bool dragging_ = false;
    int dragPointer_ = 0;
    Vec2 pointerStartLocal_;
    Vec2 contentStartPosition_;
    Box viewBounds_;
    Box contentBounds_;
    Box previousViewBounds_;
    Box previousContentBounds_;
    Vec2 previousPosition_;
};

}  // namespace engine
