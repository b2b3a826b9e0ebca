/*
 * Ends a task at most once and sends its continuations through the main-thread queue. The first
 * call to reach Finish stores the outcome; continuations added earlier wait in a list until then,
 * and later ones are posted at once.
 */
#include "platform/tasks/Task.h"

#include "platform/Log.h"
#include "platform/tasks/MainThreadQueue.h"

namespace platform {

const std::string& TaskBase::error() const {
    static const std::string none;
    return failed() ? error_ : none;
}

bool TaskBase::Fail(std::string message) {
    return Finish([&] { error_ = std::move(message); }, true);
}

bool TaskBase::Finish(const std::function<void()>& finish, bool failed) {
    std::vector<BaseContinuation> continuations;
    {
        std::lock_guard lock(mutex_);
        if (done_.load(std::memory_order_relaxed)) return false;
        finish();
        failed_ = failed;
        // Pairs with the acquire load in isDone: a thread that sees done_ set also sees the
        // outcome and failed_.
        done_.store(true, std::memory_order_release);
        continuations.swap(continuations_);
    }
    for (auto& continuation : continuations) Post(std::move(continuation));
    return true;
}

void TaskBase::AddContinuation(BaseContinuation continuation) {
    {
        // Sharing Finish's mutex means a continuation either joins the list before it is swapped
        // out or sees done_ set, so none is lost.
        std::lock_guard lock(mutex_);
        if (!done_.load(std::memory_order_relaxed)) {
            continuations_.push_back(std::move(continuation));
            return;
        }
    }
    Post(std::move(continuation));
}

void TaskBase::Post(BaseContinuation continuation) {
    // Holding self keeps the task alive until its continuation has run.
    MainThreadQueue::Post([self = shared_from_this(), continuation = std::move(continuation)] {
        // One failing continuation must not take the rest of the frame's queue with it.
        try {
            continuation(*self);
        } catch (const std::exception& exception) {
            Log::Exception(std::string("A task continuation threw: ") + exception.what());
        } catch (...) {
            Log::Exception("A task continuation threw an unknown exception");
        }
    });
}

}  // namespace platform
