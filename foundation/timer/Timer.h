#pragma once
#include <cstdint>
#include <string>

#include "engine/format/DateTime.h"
#include "engine/core/Event.h"

/// State of a named timer.
enum class TimerState { NONE = 0, COMPLETED = 1, RUNNING = 2 };

/// A named wait in wall-clock Unix seconds that keeps running while the application is closed.
/// Its state is saved under two saved-data keys (TimerManager::SaveTimer) whenever it changes.
/// Main thread only; "now" is read from the wall clock at each use.
class Timer {
public:
    /// Raised once when the timer ends, with its key.
    engine::Event<std::string> TimerEndEvent;

    TimerState state = TimerState::NONE;
    std::string key;
    /// The duration.
    engine::TimeSpan timeLeft;
    /// Unix seconds (UTC) when it was started.
    std::int64_t startTime = 0;
    /// Unix seconds (UTC) when it ends.
    std::int64_t targetTime = 0;
    /// Rebuilt from saved data and not started again in this run.
    bool justLoaded = false;

    Timer() = default;
    Timer(engine::TimeSpan time, std::string timerKey) : key(std::move(timerKey)), timeLeft(time) {}
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// Starts a new run (saved), or resumes a rebuilt one with its saved times; nothing when running or completed.
    void StartTimer();
    /// Ends it: COMPLETED and the end event when asked, else NONE; saved either way.
    void StopTimer(bool activateTimerEndEvent);
    /// Lengthens (or shortens) it; a running or rebuilt running timer moves its target and is saved.
    void AddTime(engine::TimeSpan time);
    /// True once the target has passed; the first such call on a running timer completes it and
    /// raises the end event.
    bool IsDone();
    /// Seconds until the target; 0 when done (with IsDone's effects).
    std::int64_t GetTimeLeft();

    void LoadedTimer(bool loaded) { justLoaded = loaded; }
    void SetTime(engine::TimeSpan time, const std::string& saveKey) {
        timeLeft = time;
        key = saveKey;
    }
    std::int64_t GetTargetTime() const { return targetTime; }
    void SetTargetTime(std::int64_t unixTime) { targetTime = unixTime; }
    std::int64_t GetStartTime() const { return startTime; }
    void SetStartTime(std::int64_t unixTime) { startTime = unixTime; }

    /// The state as saved: a rebuilt running timer stays running in the saved data until it is
    /// resumed or stopped.
    TimerState SavedState() const;

private:
    /// Sets COMPLETED before the event, so a handler that polls the timer sees it ended, then saves
    /// whatever state the handlers left.
    void Complete();
    void Save();
};
