#pragma once
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

/// Turns pointers into UI events. Each frame (input stage, through the UI module) the current
/// event system reads this frame's touches (and the mouse's main button when nothing touches)
/// and, per pointer:
///  press    raycast; enter; OnPointerDown on the first handler up from the front-most hit (the
///           first click handler when none takes presses); OnInitializePotentialDrag on the
///           drag handler up from the hit;
///  move     enter/exit as the pointer crosses objects; past pixelDragThreshold (or at once when
///           a handler cleared useDragThreshold) OnBeginDrag, and from then OnDrag on each move;
///           a drag ends the press's chance to click, and a pressed object that is not the
///           dragged one gets its OnPointerUp at once;
///  release  OnPointerUp; OnPointerClick when the pointer lifts over the object that took the
///           press and no drag began; OnEndDrag; then the pointer exits everything it entered
///           (hover is tracked only while a pointer is down).
///  cancel   like release, never a click.
/// Tests and scripted sessions can inject pointers directly; injected events run at once.
class EventSystem : public Behaviour {
public:
    /// The pointer id of the mouse.
    static constexpr int kMousePointerId = -1;

    /// The first enabled event system of the current engine, or nullptr.
    static EventSystem* current();

    /// Pixels a pointer must move from its press before a drag begins (10 by default); a
    /// negative value is refused with an error.
    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int pixels);

    /// Every UI element under the screen point, front first: canvases by sort order (ties: the
    /// later-made canvas first), then later siblings and children before earlier ones. Only
    /// raycast-target graphics of active objects, enabled, not hidden by a canvas group that
    /// blocks no raycasts or by a mask they lie outside of.
    std::vector<RaycastResult> RaycastAll(Vec2 screenPosition) const;
    /// Whether the pointer is over a UI element: at its last position while it is down, and at
    /// the point it lifted for the rest of that frame.
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    /// The state of a pointer that is down (or lifted this frame), or nullptr.
    const PointerEventData* GetPointerEventData(int pointerId) const;

    /// A pointer goes down at `position` (a press of a finger already down ends it first).
    void InjectPointerDown(int pointerId, Vec2 position, PointerButton button = PointerButton::Left);
    /// A pointer that is down moves to `position`; nothing for a pointer that is not down.
    void InjectPointerMove(int pointerId, Vec2 position);
    /// A pointer that is down moves to `position` and lifts.
    void InjectPointerUp(int pointerId, Vec2 position);
    /// A pointer that is down is taken away (no click).
    void InjectPointerCancel(int pointerId);
    /// A wheel or scroll gesture at `position`: OnScroll on the first handler up from the hit.
    void InjectScroll(Vec2 position, Vec2 delta, int pointerId = kMousePointerId);

    /// Forgets pointers that lifted last frame, then feeds this frame's input (the UI module calls it).
    void ProcessInput();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        PointerEventData data;
        bool down = false;
        bool released = false;
    };

    RaycastResult FirstHit(Vec2 position) const;
    void Press(int pointerId, Vec2 position, PointerButton button);
    void Move(Pointer& pointer, Vec2 position);
    void Release(Pointer& pointer, bool allowClick);
    /// Sends exit and enter events as the pointer's front-most object changes to `target`.
    void UpdateHover(PointerEventData& data, GameObject* target);

    // A map keeps a pointer's data at a stable address while handlers run; entries are only
    // removed at the start of a frame.
    std::map<int, Pointer> pointers_;
    int pixelDragThreshold_ = 10;
};

}  // namespace engine
