#pragma once
#include "engine/input/Input.h"
#include "engine/core/Math.h"
#include "foundation/touch/ITouchable.h"

namespace engine {
class Transform;
}

/// A world object a finger can drag. Positions are the finger's screen position in pixels with
/// z 0; the object converts them to the world itself.
class IDraggable : public virtual ITouchable {
public:
    /// Whether the object may be taken out of what it is doing now (`isDrag`: for a drag).
    virtual bool IsInterruptible(bool isDrag) = 0;
    virtual void OnDragStart(engine::Vec3 touchPos) = 0;
    /// `phase` is Moved or Stationary, as the touch hub judged the finger's recent travel.
    virtual void OnDragContinue(engine::Vec3 touchPos, engine::TouchPhase phase) = 0;
    /// The finger lifted: the object is dropped where it is.
    virtual void OnDragEnd(engine::Vec3 touchPos) = 0;
    /// The drag was cut short (touches switched off, or the finger handed to another object).
    virtual void OnDragCanceled(engine::Vec3 touchPos) = 0;
    /// The object's node.
    virtual engine::Transform* GetTransform() = 0;
};
