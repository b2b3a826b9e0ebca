/*
 * Keeps delayed work ordered by deadline and runs it on one thread that starts with the first
 * request. RunAfter adds an entry and wakes the thread; Loop sleeps until the earliest deadline,
 * then runs that work and ends its task. Shutdown and Reset both stop the thread and fail the
 * pending tasks, but only Reset accepts work again.
 */
#include "platform/tasks/BackgroundTimer.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

struct TimerEntry {
    std::function<void()> work;
    TaskPtr<void> task;
};

class TimerThread {
public:
    ~TimerThread() {
        // At exit the main-thread queue may be gone already: drop the work without ending tasks.
        Stop(false);
    }

    TaskPtr<void> Add(std::chrono::milliseconds delay, std::function<void()> work) {
        auto task = Task<void>::Create();
        std::lock_guard lock(mutex_);
        if (stopped_) {
            task->Fail("The background timer has shut down");
            return task;
        }
        // Also starts a new thread after Restart, because a joined thread is no longer joinable.
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
        // The sequence number keeps equal deadlines in the order they were asked for.
        due_.emplace(std::make_pair(SteadyClock::now() + delay, nextSequence_++), TimerEntry{std::move(work), task});
        // The new entry may be due before the one Loop is sleeping for.
        wake_.notify_one();
        return task;
    }

    void Stop(bool failPending) {
        std::multimap<std::pair<SteadyClock::time_point, std::uint64_t>, TimerEntry> dropped;
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
            dropped.swap(due_);
        }
        wake_.notify_all();
        // Joined without the mutex, which Loop needs to see stopped_. Work already running
        // finishes first; calling this from timer work would make the thread join itself.
        if (thread_.joinable()) thread_.join();
        if (failPending)
            for (auto& [when, entry] : dropped) entry.task->Fail("The background timer has shut down");
    }

    void Restart() {
        Stop(true);
        std::lock_guard lock(mutex_);
        stopped_ = false;
    }

private:
    void Loop() {
        std::unique_lock lock(mutex_);
        while (!stopped_) {
            if (due_.empty()) {
                wake_.wait(lock);
                continue;
            }
            auto first = due_.begin();
            if (first->first.first > SteadyClock::now()) {
                // A new entry or a stop can end this wait early, so the loop checks everything
                // again.
                wake_.wait_until(lock, first->first.first);
                continue;
            }
            TimerEntry entry = std::move(first->second);
            due_.erase(first);
            // Work runs unlocked so that it can call RunAfter itself.
            lock.unlock();
            RunInto(*entry.task, entry.work);
            // Destroys the captured state before the mutex is taken again, since destructors may
            // run arbitrary code.
            entry = {};
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<std::pair<SteadyClock::time_point, std::uint64_t>, TimerEntry> due_;
    std::uint64_t nextSequence_ = 0;
    bool stopped_ = false;
    std::thread thread_;
};

TimerThread& Timer() {
    static TimerThread timer;
    return timer;
}

}  // namespace

TaskPtr<void> BackgroundTimer::RunAfter(std::chrono::milliseconds delay, std::function<void()> work) {
    return Timer().Add(delay, std::move(work));
}

void BackgroundTimer::Shutdown() { Timer().Stop(true); }

void BackgroundTimer::Reset() { Timer().Restart(); }

}  // namespace platform
