#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/tasks/MainThreadQueue.h"

namespace platform {

/// What the recording ad-network SDKs share: a log of calls as text, the listener the adapter
/// set, and events raised on the main thread like a real SDK's callbacks.
template <class Listener>
class RecordingSdkBase {
public:
    /// Every call in order, as text ("Init(key)", "ShowInterstitial(between_scenes)").
    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void ClearCalls() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    /// Posts an event to the main-thread queue (delivered in the next frame); false when no
    /// listener is set or it is gone.
    bool Raise(std::function<void(Listener&)> event) {
        std::weak_ptr<Listener> target;
        {
            std::lock_guard lock(mutex_);
            target = listener_;
        }
        if (target.expired()) return false;
        MainThreadQueue::Post([target, event = std::move(event)] {
            if (auto listener = target.lock()) event(*listener);
        });
        return true;
    }

protected:
    void Record(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    void Listen(std::weak_ptr<Listener> listener) {
        std::lock_guard lock(mutex_);
        listener_ = std::move(listener);
    }
    static std::string Flag(bool value) { return value ? "true" : "false"; }

    mutable std::mutex mutex_;

private:
    std::vector<std::string> calls_;
    std::weak_ptr<Listener> listener_;
};

}  // namespace platform
