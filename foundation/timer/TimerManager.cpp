/*
 * Finds named timers by key, first in a list in memory and then in two saved texts per key, from
 * which a timer of an earlier run is rebuilt. AddTimer builds on that lookup, so its rule applies
 * to rebuilt timers as well as listed ones. Timers call the static SaveTimer themselves when their
 * state changes, and what it writes is what LoadSavedTimer parses, so the two must change
 * together.
 */
#include "foundation/timer/TimerManager.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/format/NumberFormat.h"
#include "foundation/save/SavedData.h"
#include "platform/Log.h"

namespace {

// About 3,000 years either side of 1970: beyond that a saved time is damage, and durations made
// from it would overflow.
constexpr long long kMaxSavedSeconds = 100'000'000'000LL;

std::optional<long long> ReadSavedSeconds(std::string_view text) {
    std::optional<long long> seconds = engine::NumberFormat::TryParseInt64(text);
    if (seconds && (*seconds > kMaxSavedSeconds || *seconds < -kMaxSavedSeconds)) return std::nullopt;
    return seconds;
}

}  // namespace

void TimerManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Engine::Current().Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::Engine::Current().KeepAcrossScenes(gameObject());
}

void TimerManager::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here and must not clear the reference to
    // the live manager.
    if (Instance.get() == this) Instance.reset();
}

std::shared_ptr<Timer> TimerManager::AddTimer(const std::string& timerKey, engine::TimeSpan time, TimerAddRule rule,
                                              bool& wasCompleted) {
    wasCompleted = false;
    std::shared_ptr<Timer> timer = GetTimer(timerKey);
    if (!timer) {
        timer = std::make_shared<Timer>(time, timerKey);
        timerList.push_back(timer);
        return timer;
    }
    // Read before the rule runs, because OverrideTime resets the state.
    wasCompleted = timer->state == TimerState::COMPLETED;
    switch (rule) {
        case TimerAddRule::ExtendTime: timer->AddTime(time); break;
        case TimerAddRule::OverrideTime:
            timer->SetTime(time, timerKey);
            // With the loaded flag still set, SavedState would report RUNNING for state NONE, and
            // StartTimer would resume the old target instead of computing a new one.
            timer->LoadedTimer(false);
            timer->state = TimerState::NONE;
            SaveTimer(*timer);
            break;
        case TimerAddRule::Cancel: break;
    }
    return timer;
}

std::shared_ptr<Timer> TimerManager::GetTimer(const std::string& timerKey) {
    auto listed = std::find_if(timerList.begin(), timerList.end(),
                               [&](const std::shared_ptr<Timer>& timer) { return timer->key == timerKey; });
    if (listed != timerList.end()) return *listed;
    std::shared_ptr<Timer> timer = LoadSavedTimer(timerKey);
    // Listing the rebuilt timer makes later lookups return this same object, so callers share its
    // state and event handlers.
    if (timer) timerList.push_back(timer);
    return timer;
}

std::shared_ptr<Timer> TimerManager::LoadSavedTimer(const std::string& timerKey) {
    const std::string startKey = StartKey(timerKey);
    const std::string targetKey = TargetKey(timerKey);
    if (!SavedData::HasKey(startKey)) return nullptr;
    const std::string startText = SavedData::GetString(startKey, "");
    const std::string targetText = SavedData::GetString(targetKey, "");

    // The text is state, bar, start time: "2|1700000000" gives state 2 (RUNNING) and start
    // 1700000000. Without a bar the state may still parse, but the start stays empty and the load
    // fails below.
    const std::size_t bar = startText.find('|');
    std::optional<int> savedState = engine::NumberFormat::TryParseInt32(std::string_view(startText).substr(0, bar));
    if (!savedState) {
        platform::Log::Warning("Timer '" + timerKey + "' type parse failed");
        return nullptr;
    }
    std::optional<long long> start;
    if (bar != std::string::npos) {
        std::string_view rest = std::string_view(startText).substr(bar + 1);
        start = ReadSavedSeconds(rest.substr(0, rest.find('|')));
    }
    if (!start) {
        platform::Log::Warning("Timer " + startKey + " parse failed");
        return nullptr;
    }
    std::optional<long long> target = ReadSavedSeconds(targetText);
    if (!target) {
        platform::Log::Warning("Timer " + targetKey + " parse failed");
        return nullptr;
    }
    // A stopped timer counts as absent, so AddTimer makes a new one with the caller's duration and
    // ignores its rule.
    if (*savedState == static_cast<int>(TimerState::NONE)) return nullptr;

    const bool completed = *savedState == static_cast<int>(TimerState::COMPLETED);
    // The duration is not saved but derived: start 1700000000 and target 1700000600 give 600
    // seconds. A completed timer gets zero.
    auto timer = std::make_shared<Timer>(
        completed ? engine::TimeSpan{} : engine::TimeSpan{(*target - *start) * engine::TimeSpan::TicksPerSecond},
        timerKey);
    timer->SetStartTime(*start);
    timer->SetTargetTime(*target);
    // A running one waits for StartTimer to resume it; until then it raises no event.
    timer->state = completed ? TimerState::COMPLETED : TimerState::NONE;
    timer->LoadedTimer(true);
    return timer;
}

void TimerManager::SaveTimer(const Timer& timer) {
    // SavedState is written rather than the raw state, so saving a rebuilt timer before it is
    // resumed keeps it RUNNING on disk.
    SavedData::SetString(StartKey(timer.key), std::to_string(static_cast<int>(timer.SavedState())) + "|" +
                                                  std::to_string(timer.startTime));
    SavedData::SetString(TargetKey(timer.key), std::to_string(timer.targetTime));
}

void TimerManager::DeleteTimer(const std::shared_ptr<Timer>& timer) {
    if (!timer) return;
    if (SavedData::HasKey(StartKey(timer->key))) {
        SavedData::DeleteKey(StartKey(timer->key));
        SavedData::DeleteKey(TargetKey(timer->key));
    }
    // Removes by pointer, not by key: another Timer object with the same key would stay listed.
    std::erase(timerList, timer);
}

void TimerManager::SaveTimers() {
    for (const std::shared_ptr<Timer>& timer : timerList) {
        platform::Log::Info("saving timer  " + timer->key);
        SaveTimer(*timer);
    }
}

void TimerManager::ResetAllLoadedTimers() {
    platform::Log::Info("timer count: " + std::to_string(timerList.size()));
    for (const std::shared_ptr<Timer>& timer : timerList) {
        // Called for its effect: a running timer whose target has passed raises its end event
        // before its state is wiped.
        timer->IsDone();
        timer->state = TimerState::NONE;
        timer->LoadedTimer(false);
    }
    // Saved as NONE, these timers are not rebuilt by later lookups once the list is emptied.
    SaveTimers();
    timerList.clear();
}
