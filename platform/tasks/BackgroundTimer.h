#pragma once
#include <chrono>
#include <functional>

#include "platform/tasks/Task.h"

namespace platform {

/// Runs short work on a background timer thread after a delay (the ad-quality start's fallback).
/// The work runs off the main thread, so it may only touch thread-safe state (atomics, queues).
class BackgroundTimer {
public:
    /// Runs `work` on the timer thread once `delay` has passed; the task ends when it has run
    /// (failed with the text of what it threw). After Shutdown the task fails at once.
    static TaskPtr<void> RunAfter(std::chrono::milliseconds delay, std::function<void()> work);
    /// Stops the timer thread (when the app quits): work not yet due is dropped and its tasks
    /// fail. Also happens at program exit.
    static void Shutdown();
    /// As Shutdown, then ready to run work again (between tests).
    static void Reset();
};

}  // namespace platform
