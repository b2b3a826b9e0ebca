#include "platform/FramePacer.h"

#include <thread>

namespace platform {

FramePacer::FramePacer(double frameSeconds, bool paced)
    : frame_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds))),
      due_(Clock::now()),
      paced_(paced) {}

void FramePacer::WaitForNextFrame() {
    if (!paced_) return;
    due_ += frame_;
    const Clock::time_point now = Clock::now();
    // After a stall longer than a frame the schedule restarts from now, rather than running a
    // burst of unpaced frames to catch up.
    if (due_ < now - frame_) due_ = now;
    std::this_thread::sleep_until(due_);
}

}  // namespace platform
