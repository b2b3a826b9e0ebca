#pragma once
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

/// How task queues run their jobs.
enum class TaskMode {
    /// On worker threads (the game).
    Threaded,
    /// On the calling thread, inside Enqueue (tests).
    Inline,
    /// On the calling thread, when the queue's RunPending() is called (tests that step).
    Manual,
};

/// Completion state shared by every Task<T>; safe to query from any thread.
class TaskBase : public std::enable_shared_from_this<TaskBase> {
public:
    virtual ~TaskBase() = default;

    /// True once the task has succeeded or failed.
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    /// Done without an error.
    bool succeeded() const { return isDone() && !failed_; }
    bool failed() const { return isDone() && failed_; }
    /// The failure text (an exception's what()); empty unless failed.
    const std::string& error() const;

    /// Ends the task as failed; returns false when it had already ended.
    bool Fail(std::string message);

protected:
    using BaseContinuation = std::function<void(const TaskBase&)>;

    /// Runs `finish` (which stores the outcome) unless the task already ended, then marks it
    /// done and posts the continuations to the main thread.
    bool Finish(const std::function<void()>& finish, bool failed);
    void AddContinuation(BaseContinuation continuation);

private:
    void Post(BaseContinuation continuation);

    mutable std::mutex mutex_;
    std::atomic<bool> done_{false};
    bool failed_ = false;
    std::string error_;
    std::vector<BaseContinuation> continuations_;
};

/// The outcome of background work (or of anything that completes later): polled from the main
/// thread through isDone()/result()/error(), or followed with Then(). Create with Task<T>::Create;
/// hand out as std::shared_ptr, which engine routines can co_await.
template <class T>
class Task : public TaskBase {
public:
    using Continuation = std::function<void(const Task<T>&)>;

    static std::shared_ptr<Task<T>> Create() { return std::shared_ptr<Task<T>>(new Task<T>()); }

    /// The value once succeeded; empty while running or after a failure.
    const std::optional<T>& result() const {
        static const std::optional<T> none;
        return succeeded() ? value_ : none;
    }

    /// Ends the task with a value; returns false when it had already ended.
    bool Succeed(T value) {
        return Finish([&] { value_ = std::move(value); }, false);
    }

    /// Runs `continuation` on the main thread (MainThreadQueue) after the task ends, succeeded or
    /// failed; never inside this call, even when the task has already ended.
    void Then(Continuation continuation) {
        AddContinuation([continuation = std::move(continuation)](const TaskBase& task) {
            continuation(static_cast<const Task<T>&>(task));
        });
    }

private:
    Task() = default;
    std::optional<T> value_;
};

/// A task without a value.
template <>
class Task<void> : public TaskBase {
public:
    using Continuation = std::function<void(const Task<void>&)>;

    static std::shared_ptr<Task<void>> Create() { return std::shared_ptr<Task<void>>(new Task<void>()); }

    /// Ends the task as succeeded; returns false when it had already ended.
    bool Succeed() {
        return Finish([] {}, false);
    }

    /// See Task<T>::Then.
    void Then(Continuation continuation) {
        AddContinuation([continuation = std::move(continuation)](const TaskBase& task) {
            continuation(static_cast<const Task<void>&>(task));
        });
    }

private:
    Task() = default;
};

template <class T>
using TaskPtr = std::shared_ptr<Task<T>>;

/// Runs `job` and ends `task` with its value, or as failed with the text of what it threw.
template <class T, class Job>
void RunInto(Task<T>& task, Job& job) {
    try {
        if constexpr (std::is_void_v<T>) {
            job();
            task.Succeed();
        } else {
            task.Succeed(job());
        }
    } catch (const std::exception& exception) {
        task.Fail(exception.what());
    } catch (...) {
        task.Fail("unknown exception");
    }
}

}  // namespace platform
