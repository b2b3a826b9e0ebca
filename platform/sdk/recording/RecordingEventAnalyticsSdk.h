#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/EventAnalyticsSdk.h"

namespace platform {

/// A stand-in SDK for tests: records every call and answers the dependency check when told.
class RecordingEventAnalyticsSdk : public IEventAnalyticsSdk {
public:
    /// One event as it reached the SDK.
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };

    void CheckAndFixDependencies(DependencyCallback onDone) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    /// Answers the pending dependency check (on the calling thread); false when none is pending.
    bool AnswerDependencies(AnalyticsDependencyStatus status);
    /// Dependency checks asked for so far.
    int dependencyChecks() const;
    /// The last collection switch, empty before any.
    std::optional<bool> collectionEnabled() const;
    std::vector<Event> events() const;

private:
    mutable std::mutex mutex_;
    DependencyCallback pending_;
    int dependencyChecks_ = 0;
    std::optional<bool> collectionEnabled_;
    std::vector<Event> events_;
};

}  // namespace platform
