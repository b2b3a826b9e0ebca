#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "foundation/touch/IDraggable.h"

namespace engine {
class Transform;
}

/// An object that stays on a world object: it starts at the target's position taken as a screen
/// point, takes over the closest finger as its drag object (so the finger cannot drag anything
/// else) and then follows the target every frame.
class UIWorldPositionFollower : public engine::Behaviour, public IDraggable {
public:
    static constexpr int kPriority = 50;

    engine::Ref<engine::Transform> followTarget;

    void SetFollow(engine::Transform* target);
    /// Removes the follower's object.
    void StopFollow();

    bool IsInterruptible(bool) override { return false; }
    void OnDragStart(engine::Vec3) override {}
    void OnDragContinue(engine::Vec3, engine::TouchPhase) override {}
    void OnDragEnd(engine::Vec3) override {}
    void OnDragCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return kPriority; }

    void Update() override;
};
