#pragma once
#include <chrono>

namespace platform {

/// Keeps a frame loop to the wall clock, as a device's display would: each frame is due one frame
/// time after the last one was. Unpaced (`--fast`), it never waits.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    FramePacer(double frameSeconds, bool paced);

    /// Waits until the next frame is due (returns at once when unpaced or already late).
    void WaitForNextFrame();

private:
    Clock::duration frame_;
    Clock::time_point due_;
    bool paced_;
};

}  // namespace platform
