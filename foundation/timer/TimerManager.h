#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/format/DateTime.h"
#include "engine/core/Object.h"
#include "foundation/timer/Timer.h"

/// What AddTimer does with a timer that already exists.
enum class TimerAddRule { OverrideTime = 0, ExtendTime = 1, Cancel = 2 };

/// The program-lifetime registry of named timers: creates, finds, rebuilds from saved data and
/// deletes them by key. Kept across scenes; a second copy destroys its object.
class TimerManager : public engine::Behaviour {
public:
    static constexpr const char* TimerPrefix = "Timer_";
    static constexpr const char* TimerSuffixStart = "_StartTime";
    static constexpr const char* TimerSuffixTarget = "_TargetTime";
    /// The live manager.
    static inline engine::Ref<TimerManager> Instance;

    /// The timers known in this run, in the order they were made or looked up.
    std::vector<std::shared_ptr<Timer>> timerList;

    void Awake() override;
    void OnDestroy() override;

    /// The timer under the key handled by `rule`, or a new one of that duration (not started, not
    /// saved). `wasCompleted` tells whether an existing timer was COMPLETED.
    std::shared_ptr<Timer> AddTimer(const std::string& timerKey, engine::TimeSpan time, TimerAddRule rule,
                                    bool& wasCompleted);
    /// The listed timer, else the one rebuilt from its saved keys; nullptr when there is none, when it
    /// was saved stopped, or when its saved text does not read (a warning is logged).
    std::shared_ptr<Timer> GetTimer(const std::string& timerKey);
    /// Writes the timer's two saved keys.
    static void SaveTimer(const Timer& timer);
    /// Deletes the timer's saved keys and drops it from the list.
    void DeleteTimer(const std::shared_ptr<Timer>& timer);

    /// Saves every listed timer (maintenance).
    void SaveTimers();
    /// Checks, stops, saves and forgets every listed timer (maintenance).
    void ResetAllLoadedTimers();

    static std::string StartKey(const std::string& timerKey) { return TimerPrefix + timerKey + TimerSuffixStart; }
    static std::string TargetKey(const std::string& timerKey) { return TimerPrefix + timerKey + TimerSuffixTarget; }

private:
    std::shared_ptr<Timer> LoadSavedTimer(const std::string& timerKey);
};
