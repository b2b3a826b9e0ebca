#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Renderer;
}

/// A house door drawn by one of two faces, closed or opened, whose material takes "_Scale",
/// "_Shear" and a shear of the other axis; an open amount from 0 (closed) to 1 (open) is read
/// through authored curves onto those values. Story units move doors; nothing else does.
class AnimatedDoor : public engine::Behaviour {
public:
    /// The renderers of the opened and the closed face (each on its own object).
    engine::Ref<engine::Renderer> openedDoor;
    engine::Ref<engine::Renderer> closedDoor;
    /// The open amount shown, 0..1.
    float currentValue = 0;

    /// Moves the door from its current value to `toValue` (clamped to 0..1) over `time` seconds of
    /// scaled time, then calls `onDone` once. A running animation stops first; its own `onDone`
    /// is then called at once, so whoever waited on it never waits forever. With `time` 0 and no
    /// `onDone` the door jumps within the call; with `onDone` it arrives on the next frame.
    void AnimateDoor(float toValue, float time, std::function<void()> onDone = {});
    /// Draws the door for `currentValue`.
    virtual void UpdateDoorState() = 0;
    /// Whether an animation is under way.
    bool IsAnimating() const;

    /// A door switched off mid-move is told done, as it will never get there.
    void OnDisable() override;

protected:
    /// The creation set-up: closed face active, opened face's object hidden, `startValue`, drawn.
    void ResetToStart(float startValue);
    /// Shows or hides a face's object.
    static void ShowFace(const engine::Ref<engine::Renderer>& face, bool shown);
    /// The face now drawn.
    engine::Ref<engine::Renderer> activeDoor;

private:
    engine::Routine Animate(float toValue, float time);
    void FinishPending();

    std::function<void()> pending_;
};
