/*
 * Adds up frames and unscaled time on each Update and turns them into rounded frame rates when the
 * run reaches another whole minute.
 */
#include "kit/analytics/FPSTracker.h"

#include <cmath>
#include <string>

#include "foundation/common/TimeUtils.h"
#include "kit/analytics/GoogleAnalytics.h"

namespace Plumora {

void FPSTracker::Init() {
    total_time = 0;
    last_minute_time = 0;
    total_frames = 0;
    last_minute_frames = 0;
    minutes_passed = 0;
}

void FPSTracker::Update() {
    double dt = Utils::TimeUtils::unscaled_delta_time();
    total_time += dt;
    last_minute_time += dt;
    total_frames += 1;
    last_minute_frames += 1;
    // With 2 minutes already handled, the next mark is at 180 seconds. Past this line total_time
    // is at least 60, so the average never divides by zero.
    if (total_time < static_cast<double>(minutes_passed + 1) * 60) return;

    minutes_passed += 1;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    int average = static_cast<int>(std::nearbyint(static_cast<double>(total_frames) / total_time));
    // 1785 frames in 60 seconds give 29.75, reported as 30.
    int last = static_cast<int>(std::nearbyint(static_cast<double>(last_minute_frames) / last_minute_time));
    last_minute_time = 0;
    last_minute_frames = 0;

    if (minutes_passed == 1 || minutes_passed == 5) {
        GoogleAnalytics::TrackEvent("FPS", minutes_passed == 1 ? "After 1 min" : "After 5 min", std::nullopt, average);
    } else if (GoogleAnalytics::time_from_last_call >= IDLE_REPORT_SECONDS) {
        GoogleAnalytics::TrackEvent("FPS", "Minute " + std::to_string(minutes_passed), std::nullopt, last);
    }
}

}  // namespace Plumora
