#include "foundation/timer/Timer.h"

#include "engine/core/WallClock.h"
#include "foundation/timer/TimerManager.h"

namespace {

std::int64_t Now() { return engine::WallClock::Current()->UtcNowUnixSecondsWhole(); }

// Whole seconds of a span, cut toward zero.
std::int64_t WholeSeconds(engine::TimeSpan span) { return span.ticks / engine::TimeSpan::TicksPerSecond; }

}  // namespace

void Timer::StartTimer() {
    if (state == TimerState::RUNNING || state == TimerState::COMPLETED) return;
    if (justLoaded) {
        justLoaded = false;
        state = TimerState::RUNNING;
        return;
    }
    startTime = Now();
    targetTime = startTime + WholeSeconds(timeLeft);
    state = TimerState::RUNNING;
    Save();
}

void Timer::StopTimer(bool activateTimerEndEvent) {
    justLoaded = false;
    if (activateTimerEndEvent) {
        Complete();
        return;
    }
    state = TimerState::NONE;
    Save();
}

void Timer::AddTime(engine::TimeSpan time) {
    timeLeft = timeLeft + time;
    // A timer rebuilt while running is running too, only not resumed yet: an extension made before
    // its StartTimer must move the target it will resume with.
    if (SavedState() != TimerState::RUNNING) return;
    targetTime += WholeSeconds(time);
    Save();
}

bool Timer::IsDone() {
    if (targetTime - Now() > 0) return false;
    if (state == TimerState::RUNNING) Complete();
    return true;
}

std::int64_t Timer::GetTimeLeft() {
    if (IsDone()) return 0;
    return targetTime - Now();
}

TimerState Timer::SavedState() const {
    return state == TimerState::NONE && justLoaded ? TimerState::RUNNING : state;
}

void Timer::Complete() {
    state = TimerState::COMPLETED;
    TimerEndEvent.Invoke(key);
    Save();
}

void Timer::Save() { TimerManager::SaveTimer(*this); }
