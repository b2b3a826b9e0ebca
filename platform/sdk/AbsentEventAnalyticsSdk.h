#pragma once
#include "platform/sdk/EventAnalyticsSdk.h"

namespace platform {

/// No event-analytics SDK on this platform: the dependency check never answers, events go nowhere.
class AbsentEventAnalyticsSdk : public IEventAnalyticsSdk {
public:
    void CheckAndFixDependencies(DependencyCallback onDone) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
};

}  // namespace platform
