#pragma once
#include <functional>
#include <vector>

#include "creatures/animation/AnimationTrack.h"
#include "creatures/animation/BaseAnimationController.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class SoundObject;

/// The start and planned end of a sleep, Unix seconds (UTC).
struct SleepData {
    long long start = 0;
    long long end = 0;
};

/// Plays a sleep between two Unix times: falling asleep, a looping sleep with turns and small
/// actions every 8 seconds, and waking up; reports whether it ran to its end and the fraction slept.
class SleepController : public BaseAnimationController, public IEndable {
public:
    static constexpr float MIN_TIME = 8;
    static constexpr float MAX_TIME = 8;
    static constexpr float TURN_AROUND_CHANCE = 0.5f;

    std::vector<WeightedAssetSound> sleepStartRightRefs, sleepStartLeftRefs, sleepRightRefs, sleepLeftRefs,
        sleepStopRightRefs, sleepStopLeftRefs, sleepActionRightRefs, sleepActionLeftRefs, sleepTurnRightRefs,
        sleepTurnLeftRefs;
    WeightedAnimSoundList sleepStartRights, sleepStartLefts, sleepRights, sleepLefts, sleepStopRights, sleepStopLefts,
        sleepActionRights, sleepActionLefts, sleepTurnRights, sleepTurnLefts;

    bool IsSleeping = false;
    SleepData data;
    std::function<void(bool, float)> onSleepEnd;
    std::function<void()> endCallback;
    Direction sleepDirection = Direction::Right;
    double timer = 0;
    bool isStopping = false;
    engine::Ref<SoundObject> sleepSound;

    void Init() override;
    /// Starts a cycle; a cycle already running is warned about and ended as cut short.
    void StartSleepFor(SleepData sleep, Direction dir, std::function<void(bool, float)> onEnd);
    /// Instant: stops, calls back, reports (false, fraction). Graceful: wakes the creature up
    /// first. With no cycle active it just calls back.
    void End(bool instant, std::function<void()> callback) override;
    /// (timer − start) / (end − start); 1 when the sleep has no length.
    float FractionSlept() const;

private:
    engine::Routine SleepRoutine();
    bool Right() const { return sleepDirection == Direction::Right; }
    void PlaySound(WeightedAnimSoundList& list);
    void QueueLoop();
    void StopSleepSound();
    /// Hands onSleepEnd over exactly once.
    void ReportEnd(bool completed, float fraction);

    engine::RoutineHandle routine_ = 0;
};
