#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "house/hints/PressableHint.h"
#include "screens/IActionHintService.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

/// The tutorial's animated pointer: after its initial wait it pops in at its start object, then
/// either pulses there for 5 s or travels to its end object and shrinks away; hidden 10 s, it runs
/// again at once. Created at scale zero by the action-hint manager, which removes it.
class ActionHint : public PressableHint {
public:
    enum class MoveState { Spawning = 0, MovingToStart = 1, MovingToEnd = 2, Ending = 3 };
    using MoveType = ActionHintMoveType;

    static constexpr float animRepeatWait = 10;
    static constexpr float animInitialWait = 5;
    static constexpr float animShowTime = 5;
    /// Depth the hint is drawn at, in front of the house.
    static constexpr float HINT_Z = -8;

    /// World units per second while it travels.
    float moveSpeed = 8;
    engine::Vec3 fromOffset, toOffset;
    engine::Vec3 defaultSize{0.8f, 0.8f, 0.8f};
    engine::Ref<engine::Transform> startTransform, endTransform;
    engine::Vec3 target;
    bool movementEnabled = false;
    MoveState currentMoveState = MoveState::Spawning;
    MoveType currentMoveType = MoveType::Stacionary;
    engine::TweenHandle currentTween;
    /// Switched off by Hide, on by Show (its own picture when unset).
    engine::Ref<engine::SpriteRenderer> rend;

    int priority() const { return priority_; }

    /// Places the hint at the start object and waits `initialWaitTime` before it pops in.
    void ShowHint(engine::Transform* start, engine::Vec3 startOffset, engine::Transform* end, engine::Vec3 endOffset,
                  MoveType moveType, float initialWaitTime, int hintPriority);
    /// Hidden at once and its tween stopped; `onComplete` when given.
    void HideHint(std::function<void()> onComplete);
    /// Shrinks away at the end object, then waits to run again.
    void GoBack();

    void Hide() override;
    void Show() override;
    engine::Vec3 GetPosition() const override;
    float GetHintSize() const override { return 1.3f; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine InitialDelay(float seconds);
    engine::Routine ShowRoutine(float seconds);
    engine::Routine RepeatRoutine(float seconds);
    void SpawnComplete();
    void CancelTween();
    void MoveToward(engine::Vec3 goal);

    int priority_ = 0;
};
