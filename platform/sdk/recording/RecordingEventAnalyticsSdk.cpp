/*
 * Holds back the dependency callback until AnswerDependencies supplies a status, so a test can
 * look at the state between the question and the answer. The check count, the collection switch
 * and the logged events sit under the same mutex, and the getters return copies of them.
 */
#include "platform/sdk/recording/RecordingEventAnalyticsSdk.h"

namespace platform {

void RecordingEventAnalyticsSdk::CheckAndFixDependencies(DependencyCallback onDone) {
    std::lock_guard lock(mutex_);
    ++dependencyChecks_;
    // A new check replaces a callback still waiting; the earlier one is then not called, though
    // both checks are counted.
    pending_ = std::move(onDone);
}

void RecordingEventAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collectionEnabled_ = enabled;
}

void RecordingEventAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    std::lock_guard lock(mutex_);
    events_.push_back({name, parameters});
}

bool RecordingEventAnalyticsSdk::AnswerDependencies(AnalyticsDependencyStatus status) {
    DependencyCallback callback;
    {
        std::lock_guard lock(mutex_);
        // Taking the callback out lets it be answered once, and the explicit null makes sure
        // nothing counts as pending after the move.
        callback = std::move(pending_);
        pending_ = nullptr;
    }
    if (!callback) return false;
    // Runs unlocked, so the callback may ask for another check, which then stays pending.
    callback(status);
    return true;
}

int RecordingEventAnalyticsSdk::dependencyChecks() const {
    std::lock_guard lock(mutex_);
    return dependencyChecks_;
}

std::optional<bool> RecordingEventAnalyticsSdk::collectionEnabled() const {
    std::lock_guard lock(mutex_);
    return collectionEnabled_;
}

std::vector<RecordingEventAnalyticsSdk::Event> RecordingEventAnalyticsSdk::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

}  // namespace platform
