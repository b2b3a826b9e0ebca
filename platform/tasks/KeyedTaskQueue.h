#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/tasks/Task.h"

namespace platform {

/// Background jobs in first-in first-out queues by key: jobs with the same key run one at a
/// time in the order enqueued; jobs with different keys run side by side on a pool of worker
/// threads. Each job's task ends with its value, or failed with the text of what it threw.
/// Destroying the queue (or Shutdown) runs every job already enqueued, then joins the workers;
/// owners with static lifetime should call Shutdown when the app quits.
class KeyedTaskQueue {
public:
    /// `workerCount` threads (at least 1) in Threaded mode; none otherwise.
    explicit KeyedTaskQueue(int workerCount = 4, TaskMode mode = DefaultMode());
    ~KeyedTaskQueue();
    KeyedTaskQueue(const KeyedTaskQueue&) = delete;
    KeyedTaskQueue& operator=(const KeyedTaskQueue&) = delete;

    /// The mode of queues created without one (Threaded unless a test changes it).
    static TaskMode DefaultMode();
    static void SetDefaultMode(TaskMode mode);

    /// Queues `job` under `key`. `onDone` runs on the main thread after the job, succeeded or
    /// failed; completions of one key reach the main thread in enqueue order. After Shutdown the
    /// job never runs and its task fails at once.
    template <class Job, class R = std::invoke_result_t<Job&>>
    TaskPtr<R> Enqueue(std::string key, Job job, typename Task<R>::Continuation onDone = {}) {
        auto task = Task<R>::Create();
        if (onDone) task->Then(std::move(onDone));
        bool accepted = Submit(std::move(key), [task, job = std::move(job)]() mutable { RunInto(*task, job); });
        if (!accepted) task->Fail("The task queue has shut down");
        return task;
    }

    /// Runs the jobs that are ready on the calling thread until none is left (Manual mode; in
    /// other modes it does nothing). Returns how many ran.
    int RunPending();
    /// Waits until no job is queued or running; false when `timeout` passed first. In Manual
    /// mode it runs the pending jobs instead of waiting.
    bool WaitUntilIdle(std::chrono::milliseconds timeout);
    /// True when no job is queued or running.
    bool IsIdle() const;
    /// Refuses new jobs, runs those already queued, joins the workers. Not from one of its jobs.
    void Shutdown();

    TaskMode mode() const { return mode_; }

private:
    struct State;
    bool Submit(std::string key, std::function<void()> job);
    static void WorkerLoop(State& state);

    TaskMode mode_;
    std::unique_ptr<State> state_;
    std::vector<std::thread> workers_;
};

}  // namespace platform
