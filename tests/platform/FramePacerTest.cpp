/*
 * Times the frame pacer against the steady passing of real time, with pacing on, off and after a
 * stall.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/FramePacer.h"

namespace {

using platform::FramePacer;

double SecondsFor(int frames, FramePacer& pacer) {
    const auto start = FramePacer::Clock::now();
    for (int i = 0; i < frames; ++i) pacer.WaitForNextFrame();
    return std::chrono::duration<double>(FramePacer::Clock::now() - start).count();
}

TEST(FramePacer, PacedFramesFollowTheWallClockAndFastOnesDoNot) {
    FramePacer paced(1.0 / 60, true);
    // Twelve frames at 60 per second take 0.2 s; 2 ms are allowed for timer rounding.
    EXPECT_GE(SecondsFor(12, paced), 12.0 / 60 - 0.002);
    FramePacer fast(1.0 / 60, false);
    // Paced, these 600 frames would take 10 s.
    EXPECT_LT(SecondsFor(600, fast), 0.05);
}

TEST(FramePacer, AStallDoesNotCauseABurstOfUnpacedFrames) {
    FramePacer pacer(0.01, true);
    pacer.WaitForNextFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Ten frames were missed; the next ones are paced from now on, not run at once.
    EXPECT_GE(SecondsFor(3, pacer), 0.02);
}

}  // namespace
