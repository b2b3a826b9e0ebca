/*
 * Runs a repeating hint as a chain of routines and tweens. ShowHint stores its arguments and
 * starts the delay; the pop-in tween then leads to SpawnComplete, which either lets Update carry
 * the hint to its end object or starts a pulse with a timed hide. Both ways lead to RepeatRoutine,
 * which waits and calls ShowHint again with the stored values. The move state, move type and
 * movementEnabled tell Update which object to follow, and one tween handle serves pop-in, pulse
 * and shrink.
 */
#include "house/hints/ActionHint.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

void ActionHint::Awake() {
    if (!rend) rend = GetComponentInChildren<engine::SpriteRenderer>(true);
    // Zero scale gives the first pop-in tween something to grow from.
    transform()->SetLocalScale({0, 0, 0});
}

void ActionHint::OnDestroy() {
    CancelTween();
    StopAllRoutines();
}

void ActionHint::CancelTween() {
    if (currentTween) engine::Tweens().Cancel(currentTween);
    currentTween = {};
}

void ActionHint::ShowHint(engine::Transform* start, engine::Vec3 startOffset, engine::Transform* end,
                          engine::Vec3 endOffset, MoveType moveType, float initialWaitTime, int hintPriority) {
    if (!start) return;
    priority_ = hintPriority;
    CancelTween();
    transform()->SetPosition(start->position() + startOffset);
    movementEnabled = false;
    startTransform = start;
    endTransform = end;
    currentMoveType = moveType;
    fromOffset = startOffset;
    toOffset = endOffset;
    StartRoutine("initial delay", InitialDelay(initialWaitTime));
}

engine::Routine ActionHint::InitialDelay(float seconds) {
    co_await engine::WaitSeconds{seconds};
    Show();
    currentMoveState = MoveState::Spawning;
    // The tween callback holds a Ref instead of a bare pointer, so it can tell when the hint is
    // gone before the pop-in ends.
    engine::Ref<ActionHint> self(this);
    currentTween = engine::Tweens().Scale(transform(), defaultSize,
                                          {.duration = 0.9f, .ease = engine::Ease::OutBack, .target = gameObject(),
                                           .onComplete = [self] {
                                               if (ActionHint* hint = self.get()) hint->SpawnComplete();
                                           }});
}

// Only a forward move with an end object travels. Any other hint is turned into a pulsing one, and
// that type lasts into later repeats, since RepeatRoutine hands it back to ShowHint.
void ActionHint::SpawnComplete() {
    if (endTransform && currentMoveType == MoveType::OnlyForward) {
        currentMoveState = MoveState::MovingToEnd;
        movementEnabled = true;
        return;
    }
    if (endTransform) currentMoveState = MoveState::MovingToEnd;
    // Without an end the hint pulses where it started.
    currentMoveType = MoveType::Stacionary;
    currentTween = engine::Tweens().Scale(transform(), defaultSize * 0.8f,
                                          {.duration = 1.0f, .ease = engine::Ease::InOutSine,
                                           .loops = engine::TweenDef::kInfiniteLoops, .pingPong = true,
                                           .target = gameObject()});
    StartRoutine("show", ShowRoutine(animShowTime));
    movementEnabled = true;
}

engine::Routine ActionHint::ShowRoutine(float seconds) {
    co_await engine::WaitSeconds{seconds};
    HideHint(nullptr);
    StartRoutine("repeat", RepeatRoutine(animRepeatWait));
}

engine::Routine ActionHint::RepeatRoutine(float seconds) {
    // A hint that comes from GoBack is shrunk but still enabled, so this call is what hides it;
    // after ShowRoutine it is hidden already.
    HideHint(nullptr);
    co_await engine::WaitSeconds{seconds};
    // With an empty start reference ShowHint returns at once, which ends the cycle.
    ShowHint(startTransform.get(), fromOffset, endTransform.get(), toOffset, currentMoveType, 0, priority_);
}

// Stops the picture and the tween only. Routines and movement carry on, so a pulsing hint keeps
// following its start object while hidden.
void ActionHint::HideHint(std::function<void()> onComplete) {
    Hide();
    CancelTween();
    if (onComplete) onComplete();
}

void ActionHint::GoBack() {
    // Left on, movement would let Update find the hint at its goal again and restart the shrink on
    // the next frame.
    movementEnabled = false;
    currentMoveState = MoveState::Ending;
    CancelTween();
    engine::Ref<ActionHint> self(this);
    currentTween = engine::Tweens().Scale(transform(), {0, 0, 0},
                                          {.duration = 0.5f, .ease = engine::Ease::InBack, .target = gameObject(),
                                           .onComplete = [self] {
                                               if (ActionHint* hint = self.get())
                                                   hint->StartRoutine("repeat", hint->RepeatRoutine(animRepeatWait));
                                           }});
}

void ActionHint::Hide() {
    if (rend) rend->SetEnabled(false);
    SetShownFlags(false);
}

void ActionHint::Show() {
    if (rend) rend->SetEnabled(true);
    SetShownFlags(true);
}

engine::Vec3 ActionHint::GetPosition() const { return transform()->position(); }

void ActionHint::MoveToward(engine::Vec3 goal) {
    engine::Vec3 position = transform()->position();
    const float dx = goal.x - position.x, dy = goal.y - position.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float step = moveSpeed * engine::Time::deltaTime();
    // Landing on a goal within one step prevents overshoot: at speed 8 and a 0.02 s frame the step
    // is 0.16, so a goal 0.1 away is reached now. The tiny floor avoids dividing by a near-zero
    // distance when the step is zero.
    if (distance <= step || distance <= 1e-6f) {
        position.x = goal.x;
        position.y = goal.y;
    } else {
        position.x += dx / distance * step;
        position.y += dy / distance * step;
    }
    transform()->SetPosition(position);
}

// With movement off, a spawning hint still chases its start object and an ending one its end
// object, so it stays with them while its scale changes.
void ActionHint::Update() {
    if (!movementEnabled) {
        if (currentMoveState == MoveState::Spawning && startTransform)
            MoveToward(startTransform->position() + fromOffset);
        else if (currentMoveState == MoveState::Ending && endTransform)
            MoveToward(endTransform->position() + toOffset);
    } else {
        bool move = true;
        if (currentMoveType == MoveType::Stacionary) {
            if (!startTransform) {
                HideHint(nullptr);
                move = false;
            } else {
                target = startTransform->position() + fromOffset;
            }
        } else if (endTransform) {
            // Should the end object vanish mid-trip, this branch is skipped and the last target
            // stands, so the hint still finishes its trip.
            target = endTransform->position() + toOffset;
        }
        if (move) {
            MoveToward(target);
            // Read again after the move, so arrival is judged on the new position.
            const engine::Vec3 p = transform()->position();
            if (currentMoveType == MoveType::OnlyForward &&
                std::hypot(target.x - p.x, target.y - p.y) <= 0.1f)
                GoBack();
        }
    }
    // Depth is forced on each update, overriding the z that ShowHint takes from the start object.
    engine::Vec3 position = transform()->position();
    position.z = HINT_Z;
    transform()->SetPosition(position);
}
