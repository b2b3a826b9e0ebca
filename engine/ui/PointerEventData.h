#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class GameObject;

/// Which button a pointer press is made with; a finger presses Left.
enum class PointerButton { Left, Right, Middle };

/// The state of one pointer (a finger, or the mouse) as the event system hands it to handlers.
/// The event system owns it for the pointer's life; handlers may change the fields marked so.
struct PointerEventData {
    /// The finger id for touches; EventSystem::kMousePointerId for the mouse.
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    /// Screen pixels from the bottom-left.
    Vec2 position;
    /// Pixels moved since the previous event of this pointer.
    Vec2 delta;
    /// Where the pointer went down.
    Vec2 pressPosition;
    /// Wheel movement of a scroll event (positive y: toward the top).
    Vec2 scrollDelta;
    /// Presses in a row on the same object within the double-click time.
    int clickCount = 0;
    /// Unscaled seconds since start of the last press.
    double clickTime = 0;
    /// The press may still end in a click (false once a drag begins or the press is cancelled).
    bool eligibleForClick = false;
    /// A drag has begun and not yet ended.
    bool dragging = false;
    /// Handlers may clear this in OnInitializePotentialDrag to begin dragging on the first move.
    bool useDragThreshold = true;

    /// The front-most object under the pointer now, and the objects it has entered.
    Ref<GameObject> pointerEnter;
    std::vector<Ref<GameObject>> hovered;
    /// The object that took the press (a press or click handler), or none.
    Ref<GameObject> pointerPress;
    /// The front-most object under the press, whether or not it handles presses.
    Ref<GameObject> rawPointerPress;
    /// The object that took the previous press.
    Ref<GameObject> lastPress;
    /// The object that takes this pointer's drag events, or none.
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    /// Moved since the previous event.
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.SqrMagnitude() > 0.0f; }
};

}  // namespace engine
