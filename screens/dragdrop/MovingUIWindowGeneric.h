#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/sound/SoundItem.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

template <class T>
class MovingUISlotGeneric;

/// A small UI piece carrying a value that the child drags with a finger into a matching slot, or
/// that code flies into one. A drop lands on the first free slot it overlaps, else the piece flies
/// back. In duplicate mode a picture copy moves and the piece itself stays (an entry used several
/// times). All touch handling is off while a piece flies into a slot.
template <class T>
class MovingUIWindowGeneric : public engine::Behaviour,
                              public engine::IPointerDownHandler,
                              public engine::IDragHandler,
                              public engine::IPointerUpHandler {
public:
    using Slot = MovingUISlotGeneric<T>;
    /// What PopulateSlot reports.
    enum class OnPopulateState { Populated = 0, NotPopulated = 1, Stopped = 2 };

    /// The piece may be dragged or populate a slot.
    bool isMovable = true;
    /// On a successful drop the piece flies back and the slot only takes the value.
    bool returnToOrigin = false;
    /// Drags move a copy; the piece itself stays.
    bool duplicateDragging = false;
    /// The drag layer: dragged pieces and copies move under it.
    engine::Ref<engine::RectTransform> parentRectTransform;
    engine::Ref<engine::Transform> originalParent;
    engine::Ref<engine::Transform> destinationParent;
    /// What moves with the finger: the piece itself or its copy.
    engine::Ref<engine::RectTransform> dragRectTransform;
    engine::Ref<engine::Canvas> canvas;
    bool isDragging = false;
    /// The slots a drop can land on (fixed at creation).
    std::vector<engine::Ref<Slot>> UISlots;
    SoundItem currencyFlyBackSound;
    bool reachedDestination = false;
    /// Where the drag began; the return target.
    engine::Vec3 startingDragPos;
    std::optional<T> data;
    /// After every completed return.
    std::function<void()> OnReturn;
    engine::Ref<engine::GameObject> clone;
    bool destroyAfterReturn = false;
    /// Copies (or the piece itself) now lying in slots.
    std::vector<engine::Ref<engine::GameObject>> forgottenClones;
    int fingerId = 0;
    engine::TweenHandle moveDescr;
    bool justLiftedFinger = false;
    /// Fraction of the screen height the dragged piece is drawn above the finger (pixels after creation).
    float fingerOffset = 0.3f;
    /// The finger's last position in canvas (world) space.
    engine::Vec3 pointerPosition;

    /// Moves this piece (or a copy) into the slot over `speed` seconds and reports the outcome.
    virtual void PopulateSlot(Slot* slot, float speed, bool automaticPopulate,
                              std::function<void(OnPopulateState)> OnComplete);
    /// Flies a piece back to where it came from, then `onReturn` and the window's OnReturn.
    void ReturnToOrigin(engine::RectTransform* returningRect, std::function<void()> onReturn = {});
    /// Flies every piece this window has placed back; each sets `isMovable` when it lands.
    void ReturnWindow(bool isMovable);
    /// Cancels a running flight into a slot; the piece flies back.
    void StopPopulating();
    /// Ends a drag: the moving piece flies back.
    void EndDrag();
    void DeleteClone(engine::GameObject* copy);
    void DeleteClones();
    /// Makes the drag copy: a picture of the piece under the drag layer.
    void CreateCloneItem();
    void DestroyAfterReturn() { destroyAfterReturn = true; }
    void SetParentRect(engine::RectTransform* rect) { parentRectTransform = rect; }
    const std::optional<T>& GetData() const { return data; }
    bool IsDragging() const { return isDragging; }
    /// Whether a flight into a slot is under way.
    bool IsFlying() const { return moveDescr.IsRunning(); }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    /// A press, move and release on a piece lying in `slot`, forwarded by the slot.
    virtual void OnDuplicateDown(engine::PointerEventData& eventData, Slot* slot);
    virtual void OnDuplicateDrag(engine::PointerEventData& eventData);
    virtual void OnDuplicateUp(engine::PointerEventData& eventData);

    void Awake() override;

protected:
    /// A drag copy was just made (children keep their names; only the copy's own has "(Clone)").
    virtual void OnCloneMade(engine::GameObject* copy) {}
    /// The screen point in canvas (world) space.
    engine::Vec3 CanvasPoint(engine::Vec2 screenPosition) const;
    static int ClosestFinger(engine::Vec2 screenPosition, int fallback);
    static void SetTouches(bool enabled);
    bool PressAllowed() const { return isMovable && !isDragging && !(duplicateDragging && clone); }

private:
    void FlyInto(Slot* slot, engine::RectTransform* rect, float speed, std::function<void(bool)> done);
    /// Cancels the flight tween: touches back on, the target slot no longer being filled.
    void CancelFlight();
    engine::Ref<Slot> flightSlot_;
};
