/*
 * Derives whole seconds and milliseconds from a clock's fractional Unix time, reads the system's
 * time and zone, and holds the process-wide clock. The mutex guards the swap and the copy of the
 * shared pointer; calls on the clock itself run after the lock is released.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace engine {

std::int64_t IWallClock::UtcNowUnixSecondsWhole() const {
    return static_cast<std::int64_t>(std::floor(UtcNowUnixSeconds()));
}

int IWallClock::UtcNowMillisecond() const {
    double now = UtcNowUnixSeconds();
    int ms = static_cast<int>(std::floor((now - std::floor(now)) * 1000.0));
    // Taking the floor keeps the part positive before 1970 too: -0.25 has floor -1, leaving 0.75,
    // so 750.
    return ms < 0 ? 0 : (ms > 999 ? 999 : ms);
}

double SystemWallClock::UtcNowUnixSeconds() const {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

int SystemWallClock::LocalOffsetMinutes(double unixSeconds) const {
    // A plain cast would round towards zero, moving -0.5 to second 0 instead of -1.
    std::time_t t = static_cast<std::time_t>(std::floor(unixSeconds));
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

namespace {

struct ClockState {
    std::mutex mutex;
    std::shared_ptr<IWallClock> clock = std::make_shared<SystemWallClock>();
};

ClockState& State() {
    // Built on first use, so other static initialisers can already ask for the clock.
    static ClockState state;
    return state;
}

}  // namespace

std::shared_ptr<IWallClock> WallClock::Current() {
    std::lock_guard lock(State().mutex);
    return State().clock;
}

void WallClock::SetCurrent(std::shared_ptr<IWallClock> clock) {
    std::lock_guard lock(State().mutex);
    State().clock = clock ? std::move(clock) : std::make_shared<SystemWallClock>();
}

}  // namespace engine
