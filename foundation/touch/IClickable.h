#pragma once
#include "engine/core/Math.h"
#include "foundation/touch/ITouchable.h"

namespace engine {
class Transform;
}

/// A world object that takes taps. Positions are the finger's screen position in pixels with z 0;
/// the object converts them to the world itself.
class IClickable : public virtual ITouchable {
public:
    /// A finger came down on the object.
    virtual void OnClickStart(engine::Vec3 touchPos) = 0;
    /// The finger is still down (every frame it is reported).
    virtual void OnClickContinue(engine::Vec3 touchPos) = 0;
    /// The finger lifted: the tap happened.
    virtual void OnClickEnd(engine::Vec3 touchPos) = 0;
    /// The tap will not happen (the finger travelled too far, or touches were switched off).
    virtual void OnClickCanceled(engine::Vec3 touchPos) = 0;
    /// The object's node.
    virtual engine::Transform* GetTransform() = 0;
};
