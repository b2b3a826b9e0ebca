/*
 * Holds the event-analytics SDK shared by the process and turns dependency statuses into text. The
 * slot begins with the absent SDK and is read and replaced under one mutex, while calls on the SDK
 * itself run outside it.
 */
#include "platform/sdk/EventAnalyticsSdk.h"

#include <mutex>

#include "platform/sdk/AbsentEventAnalyticsSdk.h"

namespace platform {
namespace {

std::mutex sdkMutex;

// The reference is only good under `sdkMutex`; Current copies the pointer before the lock ends.
std::shared_ptr<IEventAnalyticsSdk>& Slot() {
    static std::shared_ptr<IEventAnalyticsSdk> sdk = std::make_shared<AbsentEventAnalyticsSdk>();
    return sdk;
}

}  // namespace

// A new status needs its own case here, or it is reported as "UnavailableOther".
const char* ToString(AnalyticsDependencyStatus status) {
    switch (status) {
        case AnalyticsDependencyStatus::Available: return "Available";
        case AnalyticsDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case AnalyticsDependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case AnalyticsDependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case AnalyticsDependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case AnalyticsDependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case AnalyticsDependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case AnalyticsDependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

std::shared_ptr<IEventAnalyticsSdk> EventAnalyticsSdk::Current() {
    std::lock_guard lock(sdkMutex);
    return Slot();
}

void EventAnalyticsSdk::SetCurrent(std::shared_ptr<IEventAnalyticsSdk> sdk) {
    std::lock_guard lock(sdkMutex);
    // If the slot held the last reference, the old SDK is destroyed here with the mutex held, so
    // its destructor must not call Current or SetCurrent.
    Slot() = sdk ? std::move(sdk) : std::make_shared<AbsentEventAnalyticsSdk>();
}

}  // namespace platform
