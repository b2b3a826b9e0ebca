/*
 * Hands work from any thread to whichever thread calls Drain, through one mutex-guarded list.
 */
#include "platform/tasks/MainThreadQueue.h"

#include <mutex>
#include <vector>

namespace platform {
namespace {
std::mutex queueMutex;
std::vector<std::function<void()>> queued;
}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(queueMutex);
    queued.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(queueMutex);
        // Taking the whole list lets items run unlocked, so an item may call Post.
        work.swap(queued);
    }
    for (auto& item : work) item();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(queueMutex);
    queued.clear();
}

}  // namespace platform
