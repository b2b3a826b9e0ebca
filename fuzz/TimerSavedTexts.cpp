// Timers' saved texts: any pair of texts loads a timer or none, and a loaded timer saved again
// loads back with the same times.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/save/SavedData.h"
#include "foundation/timer/Timer.h"
#include "foundation/timer/TimerManager.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzSupport.h"
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"

namespace {

// Engine and manager are made on the first call and kept for the process. The engine is a separate
// static declared first, because the manager's initializer starts it before creating any object.
TimerManager& Timers() {
    static std::unique_ptr<engine::Engine> engine;
    static TimerManager* timers = [] {
        engine = fuzz::StartSavedDataEngine("timers");
        return engine::GameObject::Create("Timers")->AddComponent<TimerManager>();
    }();
    return *timers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    TimerManager& timers = Timers();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto pairs = fuzz::SplitPairs(input);
    SavedData::SetString(TimerManager::StartKey("t"), pairs[0].first);
    SavedData::SetString(TimerManager::TargetKey("t"), pairs[0].second);
    // Null means the texts describe no timer, which is an accepted outcome with nothing more to
    // check.
    std::shared_ptr<Timer> timer = timers.GetTimer("t");
    if (timer) {
        const long long start = timer->startTime;
        const long long target = timer->targetTime;
        const TimerState state = timer->state;
        TimerManager::SaveTimer(*timer);
        // Empties the manager's list, so the second GetTimer has to rebuild the timer from the
        // saved texts instead of finding the one already held.
        timers.timerList.clear();
        std::shared_ptr<Timer> again = timers.GetTimer("t");
        FUZZ_CHECK(again);
        FUZZ_CHECK(again->startTime == start && again->targetTime == target && again->state == state);
    }
    // Every input uses the same key "t", so a timer left in the list could hide the next input's
    // texts.
    timers.timerList.clear();
    return 0;
}
