/*
 * Records consent and start calls under one mutex and keeps the listener of the latest start. The
 * two answer methods copy that listener out and post a callback to it, so a test starts the SDK,
 * asks for an answer and then lets the main-thread queue run. The getters return copies, which
 * later calls do not change.
 */
#include "platform/sdk/recording/RecordingAdQualitySdk.h"

#include <utility>

#include "platform/tasks/MainThreadQueue.h"

namespace platform {

void RecordingAdQualitySdk::SetUserConsent(bool consent) {
    std::lock_guard lock(mutex_);
    consent_ = consent;
    calls_.push_back(std::string("SetUserConsent(") + (consent ? "true" : "false") + ")");
}

void RecordingAdQualitySdk::Initialize(const std::string& appKey, const AdQualityConfig& config) {
    std::lock_guard lock(mutex_);
    calls_.push_back("Initialize(" + appKey + ")");
    initCalls_.push_back({appKey, config.userId, config.testMode});
    // A further start replaces the listener, and one with a null listener makes later answers
    // return false.
    listener_ = config.listener;
}

std::vector<std::string> RecordingAdQualitySdk::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<RecordingAdQualitySdk::InitCall> RecordingAdQualitySdk::initCalls() const {
    std::lock_guard lock(mutex_);
    return initCalls_;
}

std::optional<bool> RecordingAdQualitySdk::consent() const {
    std::lock_guard lock(mutex_);
    return consent_;
}

bool RecordingAdQualitySdk::AnswerInitSuccess() {
    std::shared_ptr<IAdQualityInitListener> listener;
    {
        std::lock_guard lock(mutex_);
        listener = listener_;
    }
    if (!listener) return false;
    // The lambda owns a share of the listener, which keeps it alive until the queue runs even if
    // another start replaces it. listener_ stays set, so one start can be answered more than once.
    MainThreadQueue::Post([listener] { listener->adQualitySdkInitSuccess(); });
    return true;
}

bool RecordingAdQualitySdk::AnswerInitFailed(AdQualityInitError error, std::string message) {
    std::shared_ptr<IAdQualityInitListener> listener;
    {
        std::lock_guard lock(mutex_);
        listener = listener_;
    }
    if (!listener) return false;
    MainThreadQueue::Post(
        [listener, error, message = std::move(message)] { listener->adQualitySdkInitFailed(error, message); });
    return true;
}

}  // namespace platform
