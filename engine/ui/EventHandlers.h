#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Contracts of the objects that take UI pointer events. A behaviour implements the ones it
// needs; the event system calls them only while the behaviour is active and enabled. Each names
// its event for the logs.

/// Base of every UI event handler contract.
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

/// The pointer came over the object (or one of its children).
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    static constexpr const char* kEvent = "OnPointerEnter";
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

/// The pointer left the object (or lifted, for a finger).
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    static constexpr const char* kEvent = "OnPointerExit";
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

/// The pointer went down on the object.
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    static constexpr const char* kEvent = "OnPointerDown";
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

/// The pointer that went down on the object lifted (anywhere), or left it to drag something else.
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    static constexpr const char* kEvent = "OnPointerUp";
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

/// The pointer went down and up on the object without dragging.
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    static constexpr const char* kEvent = "OnPointerClick";
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

/// A press landed on the object that would take a drag: the moment to stop momentum.
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    static constexpr const char* kEvent = "OnInitializePotentialDrag";
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

/// The pointer moved beyond the drag threshold.
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    static constexpr const char* kEvent = "OnBeginDrag";
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

/// Every move of a dragging pointer.
class IDragHandler : public virtual IEventSystemHandler {
public:
    static constexpr const char* kEvent = "OnDrag";
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

/// The dragging pointer lifted.
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    static constexpr const char* kEvent = "OnEndDrag";
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

/// A wheel or two-finger scroll over the object.
class IScrollHandler : public virtual IEventSystemHandler {
public:
    static constexpr const char* kEvent = "OnScroll";
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace engine
