/*
 * Moves a door's open amount over time and reports the end of a move through a single pending
 * callback. AnimateDoor swaps in the new callback and starts a keyed routine, which steps the
 * value and redraws through the subclass. The routine's end, a disable or a later call takes the
 * callback out and runs it.
 */
#include "house/doors/AnimatedDoor.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace {
constexpr const char* kAnimationKey = "AnimateDoor";
}

void AnimatedDoor::AnimateDoor(float toValue, float time, std::function<void()> onDone) {
    StopRoutine(kAnimationKey);
    std::function<void()> cutShort = std::exchange(pending_, std::move(onDone));
    toValue = std::clamp(toValue, 0.0f, 1.0f);
    if (gameObject()->activeInHierarchy())
        StartRoutine(kAnimationKey, Animate(toValue, time));
    else {
        // An inactive door runs no routines: it takes the value at once.
        currentValue = toValue;
        UpdateDoorState();
        FinishPending();
    }
    // Runs last, once the new move is set up, so a callback that calls AnimateDoor itself replaces
    // this move instead of being overwritten by it.
    if (cutShort) cutShort();
}

bool AnimatedDoor::IsAnimating() const { return RoutineUnder(kAnimationKey) != 0; }

engine::Routine AnimatedDoor::Animate(float toValue, float time) {
    const float start = currentValue;
    float timer = 0;
    // Without this wait a zero-time move would call back before AnimateDoor has returned to its
    // caller.
    if (time <= 0 && pending_) co_await engine::NextFrame{};
    while (timer < time) {
        currentValue = start + (toValue - start) * timer / time;
        co_await engine::NextFrame{};
        timer += engine::Time::deltaTime();
        UpdateDoorState();
    }
    currentValue = toValue;
    UpdateDoorState();
    FinishPending();
}

void AnimatedDoor::FinishPending() {
    // Emptied before the call, so a callback that starts another move keeps its new callback and
    // the old one cannot run twice.
    if (auto done = std::exchange(pending_, nullptr)) done();
}

void AnimatedDoor::OnDisable() { FinishPending(); }

void AnimatedDoor::ShowFace(const engine::Ref<engine::Renderer>& face, bool shown) {
    if (face) face->gameObject()->SetActive(shown);
}

void AnimatedDoor::ResetToStart(float startValue) {
    activeDoor = closedDoor;
    ShowFace(openedDoor, false);
    currentValue = startValue;
    UpdateDoorState();
}
