#pragma once
#include <chrono>
#include <string>

#include "platform/tasks/KeyedTaskQueue.h"

namespace platform {

/// A serial first-in first-out background queue: one worker thread runs the jobs one at a time
/// in the order enqueued (the saved-data writes). Each job's completion runs on the main thread
/// even when the job throws; see KeyedTaskQueue for modes and shutdown.
class TaskQueue {
public:
    explicit TaskQueue(TaskMode mode = KeyedTaskQueue::DefaultMode()) : queue_(1, mode) {}

    /// Queues `job`; `onDone` runs on the main thread after it, succeeded or failed, in enqueue
    /// order. After Shutdown the job never runs and its task fails at once.
    template <class Job, class R = std::invoke_result_t<Job&>>
    TaskPtr<R> Enqueue(Job job, typename Task<R>::Continuation onDone = {}) {
        return queue_.Enqueue(std::string(), std::move(job), std::move(onDone));
    }

    /// Manual mode: runs the pending jobs on the calling thread; returns how many ran.
    int RunPending() { return queue_.RunPending(); }
    /// Waits until no job is queued or running; false when `timeout` passed first.
    bool WaitUntilIdle(std::chrono::milliseconds timeout) { return queue_.WaitUntilIdle(timeout); }
    bool IsIdle() const { return queue_.IsIdle(); }
    /// Refuses new jobs, runs those already queued, joins the worker.
    void Shutdown() { queue_.Shutdown(); }
    TaskMode mode() const { return queue_.mode(); }

private:
    KeyedTaskQueue queue_;
};

}  // namespace platform
