#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/sound/SoundItem.h"

namespace engine {
class Image;
class Material;
class RectTransform;
class Transform;
}  // namespace engine

template <class T>
class MovingUIWindowGeneric;

/// A UI place that takes a piece whose value matches its own (none takes any). It can be locked,
/// outlined, emptied (its window's pieces fly back) and consumed (the piece shrinks away).
template <class T>
class MovingUISlotGeneric : public engine::Behaviour,
                            public engine::IPointerDownHandler,
                            public engine::IDragHandler,
                            public engine::IPointerUpHandler {
public:
    using Window = MovingUIWindowGeneric<T>;

    /// Raised when a piece has settled in the slot.
    engine::Event<MovingUISlotGeneric<T>*, T> onPopulateSlotEvent;
    /// Template of the highlight outline ("_OutlineColor", "_OutlineSize").
    std::shared_ptr<engine::Material> outlineMaterial;
    bool isBeingPopulated = false;
    SoundItem OnSlotPopulatedSound;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Image> slotImage;
    engine::Ref<Window> movingUIWindowGeneric;
    engine::Ref<Window> populatingUIWindowGeneric;
    /// The value asked for; none accepts any.
    std::optional<T> data;
    bool isPopulated = false;
    bool isLocked = false;
    engine::Ref<engine::Transform> populatedItem;
    bool isBeingEaten = false;
    int fingerId = 0;

    /// Empties the slot: its window's pieces fly back (each entry then movable as given).
    virtual void ClearSlot(bool returnedItemMovable);
    /// Consumes the piece: it shrinks away and is destroyed; the slot is empty and unlocked.
    virtual void EatItem(std::function<void()> onComplete);
    /// Lets the first live window with a matching value fly a piece in; false when none matches.
    /// `OnComplete` gets whether the piece settled (false at once when none matches).
    virtual bool AutoPopulateSlot(std::function<void(bool)> OnComplete);
    /// Records the settled piece and raises the populate event.
    virtual void OnPopulateSlot(Window* window, const std::optional<T>& data, engine::Transform* uiObject);
    /// Outlines the slot in `color`.
    void Highlight(engine::Color color);
    /// Swings the outline's size between 0.01 and 0.08, a second each way, for ever.
    void AnimateHighlight();
    void DisableHighlight();
    void LockSlot(bool locked) { isLocked = locked; }
    bool IsLocked() const { return isLocked; }
    bool IsPopulated() const { return isPopulated; }
    bool IsBeingPopulated() const { return isBeingPopulated; }
    const std::optional<T>& GetData() const { return data; }
    engine::RectTransform* GetRectTransform() const { return rectTransform.get(); }
    Window* GetMovingUIWindow() const { return movingUIWindowGeneric.get(); }
    engine::Transform* GetPopulatedItem() const { return populatedItem.get(); }
    void SetPopulatedItem(engine::Transform* item) { populatedItem = item; }
    /// Forgets a piece that flew back from here without this slot being cleared.
    void ForgetPiece();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void Awake() override;
    void Start() override;

protected:
    engine::TweenHandle highlightTween_;
};

/// The window accepts the slot: the slot asks for nothing, or its value equals the window's.
template <class T>
bool SlotAccepts(const std::optional<T>& slotData, const std::optional<T>& windowData) {
    if (!slotData) return true;
    return windowData && slotData->Equals(*windowData);
}

/// The window's value matches the slot's for an automatic fill: both none, or the window's equals.
template <class T>
bool WindowMatches(const std::optional<T>& windowData, const std::optional<T>& slotData) {
    if (!windowData || !slotData) return !windowData && !slotData;
    return windowData->Equals(*slotData);
}
