/*
 * Logs attribution calls as text through Record and keeps the tracking switch, events, revenues
 * and conversion handler in typed form beside that log. One mutex guards this state. Record takes
 * the mutex itself, so the other methods call it before they lock for their own change. A test
 * runs its code, reads copies through the getters, and can fire the stored handler with
 * RaiseConversionValueUpdated.
 */
#include "platform/sdk/recording/RecordingAttributionSdk.h"

#include <utility>

namespace platform {

void RecordingAttributionSdk::Record(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

void RecordingAttributionSdk::SetSessionTimeout(int seconds) {
    Record("SetSessionTimeout(" + std::to_string(seconds) + ")");
}

bool RecordingAttributionSdk::IsAllTrackingStopped() const {
    std::lock_guard lock(mutex_);
    return trackingStopped_;
}

void RecordingAttributionSdk::StopAllTracking() {
    // Must come before the lock below: std::mutex is not recursive, so calling Record with it held
    // would deadlock. The two locks are separate, so another thread may see the logged call before
    // the flag changes.
    Record("StopAllTracking()");
    std::lock_guard lock(mutex_);
    trackingStopped_ = true;
}

void RecordingAttributionSdk::ResumeAllTracking() {
    Record("ResumeAllTracking()");
    std::lock_guard lock(mutex_);
    trackingStopped_ = false;
}

void RecordingAttributionSdk::SetCredentials(const std::string& apiKey, const std::string& apiSecret) {
    Record("SetCredentials(" + apiKey + ", " + (apiSecret.empty() ? "empty" : "set") + ")");
}

void RecordingAttributionSdk::LimitDataSharing(bool limit) {
    Record(std::string("LimitDataSharing(") + (limit ? "true" : "false") + ")");
}

void RecordingAttributionSdk::TrackingUnder13() { Record("TrackingUnder13()"); }

void RecordingAttributionSdk::Initialize() { Record("Initialize()"); }

void RecordingAttributionSdk::Event(const std::string& name, const EventArgs& args) {
    // The text log carries the name alone; the arguments are kept in events_. Stopped tracking
    // does not hold events back here, so a test sees what was sent either way.
    Record("Event(" + name + ")");
    std::lock_guard lock(mutex_);
    events_.push_back({name, args});
}

void RecordingAttributionSdk::SetConversionValueUpdatedHandler(ConversionValueHandler handler) {
    Record("SetConversionValueUpdatedHandler()");
    std::lock_guard lock(mutex_);
    // An empty handler clears the former one, and raising then returns false.
    conversionHandler_ = std::move(handler);
}

std::vector<std::string> RecordingAttributionSdk::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<RecordingAttributionSdk::SentEvent> RecordingAttributionSdk::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> RecordingAttributionSdk::eventNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const SentEvent& event : events_) names.push_back(event.name);
    return names;
}

bool RecordingAttributionSdk::RaiseConversionValueUpdated(int value) {
    ConversionValueHandler handler;
    {
        std::lock_guard lock(mutex_);
        // Copied, not moved, so the handler can be raised again. It runs after the lock is gone
        // and may therefore call back into this SDK.
        handler = conversionHandler_;
    }
    if (!handler) return false;
    handler(value);
    return true;
}

void RecordingAttributionSdk::AdRevenue(const AttributionAdRevenue& revenue) {
    // The line names platform and currency; the full record goes to adRevenues_.
    Record("AdRevenue(" + revenue.adPlatform + ", " + revenue.currency + ")");
    std::lock_guard lock(mutex_);
    adRevenues_.push_back(revenue);
}

std::vector<AttributionAdRevenue> RecordingAttributionSdk::adRevenues() const {
    std::lock_guard lock(mutex_);
    return adRevenues_;
}

}  // namespace platform
