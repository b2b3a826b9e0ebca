#include "platform/tasks/KeyedTaskQueue.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {
std::atomic<TaskMode> defaultMode{TaskMode::Threaded};
}

struct KeyedTaskQueue::State {
    mutable std::mutex mutex;
    std::condition_variable workAvailable;
    std::condition_variable becameIdle;
    /// Per key, its jobs in order; the head stays in place while it runs, so a key with a
    /// running job is never handed out twice.
    std::unordered_map<std::string, std::deque<std::function<void()>>> queues;
    /// Keys whose head may start, in the order they became ready.
    std::deque<std::string> ready;
    /// Jobs queued or running.
    size_t unfinished = 0;
    bool stopping = false;

    /// Takes the next ready job; the caller runs it and then calls Done(key).
    bool Take(std::string& key, std::function<void()>& job) {
        if (ready.empty()) return false;
        key = std::move(ready.front());
        ready.pop_front();
        job = std::move(queues[key].front());
        return true;
    }

    void Done(const std::string& key) {
        auto it = queues.find(key);
        it->second.pop_front();
        if (it->second.empty()) {
            queues.erase(it);
        } else {
            ready.push_back(key);
            workAvailable.notify_one();
        }
        if (--unfinished == 0) becameIdle.notify_all();
    }
};

KeyedTaskQueue::KeyedTaskQueue(int workerCount, TaskMode mode) : mode_(mode), state_(std::make_unique<State>()) {
    if (mode_ != TaskMode::Threaded) return;
    if (workerCount < 1) workerCount = 1;
    for (int i = 0; i < workerCount; ++i) workers_.emplace_back([state = state_.get()] { WorkerLoop(*state); });
}

KeyedTaskQueue::~KeyedTaskQueue() { Shutdown(); }

TaskMode KeyedTaskQueue::DefaultMode() { return defaultMode.load(); }

void KeyedTaskQueue::SetDefaultMode(TaskMode mode) { defaultMode.store(mode); }

bool KeyedTaskQueue::Submit(std::string key, std::function<void()> job) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping) return false;
        auto& queue = state_->queues[key];
        queue.push_back(std::move(job));
        ++state_->unfinished;
        if (queue.size() == 1) {
            state_->ready.push_back(std::move(key));
            state_->workAvailable.notify_one();
        }
    }
    if (mode_ == TaskMode::Inline) RunPending();
    return true;
}

void KeyedTaskQueue::WorkerLoop(State& state) {
    std::unique_lock lock(state.mutex);
    while (true) {
        state.workAvailable.wait(lock, [&] { return state.stopping || !state.ready.empty(); });
        std::string key;
        std::function<void()> job;
        // While stopping, workers leave only once nothing is ready; a running job's successor
        // is picked up by the worker that ran it.
        if (!state.Take(key, job)) return;
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        state.Done(key);
    }
}

int KeyedTaskQueue::RunPending() {
    if (mode_ == TaskMode::Threaded) return 0;
    int count = 0;
    std::unique_lock lock(state_->mutex);
    std::string key;
    std::function<void()> job;
    while (state_->Take(key, job)) {
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        state_->Done(key);
        ++count;
    }
    return count;
}

bool KeyedTaskQueue::WaitUntilIdle(std::chrono::milliseconds timeout) {
    if (mode_ != TaskMode::Threaded) {
        RunPending();
        return IsIdle();
    }
    std::unique_lock lock(state_->mutex);
    return state_->becameIdle.wait_for(lock, timeout, [&] { return state_->unfinished == 0; });
}

bool KeyedTaskQueue::IsIdle() const {
    std::lock_guard lock(state_->mutex);
    return state_->unfinished == 0;
}

void KeyedTaskQueue::Shutdown() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->workAvailable.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
    // Submit refuses new jobs now; what was queued before still runs.
    RunPending();
}

}  // namespace platform
