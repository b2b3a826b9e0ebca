#pragma once
#include <cstdint>

namespace Plumora {

/// The run's frame rate as analytics events of the category "FPS": the average after the first
/// and the fifth minute, and later a per-minute figure whenever the analytics have been idle for
/// five minutes (a keep-alive hit). Owned and driven by the kit start-up. Main thread only.
class FPSTracker {
public:
    /// Seconds of analytics silence after which a minute's figure is sent.
    static constexpr double IDLE_REPORT_SECONDS = 300;

    /// Unscaled seconds since Init, and since the last minute mark.
    double total_time = 0;
    double last_minute_time = 0;
    std::int64_t total_frames = 0;
    std::int64_t last_minute_frames = 0;
    std::int64_t minutes_passed = 0;

    /// Every counter back to 0.
    void Init();
    /// Counts this frame; at each whole minute of run time, reports as described above.
    void Update();
};

}  // namespace Plumora
