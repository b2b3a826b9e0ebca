/*
 * Discards callbacks, settings and events alike, so code placed in the dependency callback does
 * not run.
 */
#include "platform/sdk/AbsentEventAnalyticsSdk.h"

namespace platform {

void AbsentEventAnalyticsSdk::CheckAndFixDependencies(DependencyCallback) {}

void AbsentEventAnalyticsSdk::SetAnalyticsCollectionEnabled(bool) {}

void AbsentEventAnalyticsSdk::LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) {}

}  // namespace platform
