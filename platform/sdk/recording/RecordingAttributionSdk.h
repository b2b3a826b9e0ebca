#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "platform/sdk/AttributionSdk.h"

namespace platform {

/// A stand-in SDK for tests: records every call and raises the conversion-value callback when told.
/// The secret is recorded only as "set" or "empty", so no test output shows it.
class RecordingAttributionSdk : public IAttributionSdk {
public:
    /// `hasInstance` false plays a build whose scene lacks the SDK's object.
    explicit RecordingAttributionSdk(bool hasInstance = true) : hasInstance_(hasInstance) {}

    bool HasInstance() const override { return hasInstance_; }
    void SetSessionTimeout(int seconds) override;
    bool IsAllTrackingStopped() const override;
    void StopAllTracking() override;
    void ResumeAllTracking() override;
    void SetCredentials(const std::string& apiKey, const std::string& apiSecret) override;
    void LimitDataSharing(bool limit) override;
    void TrackingUnder13() override;
    void Initialize() override;
    void Event(const std::string& name, const EventArgs& args) override;
    void SetConversionValueUpdatedHandler(ConversionValueHandler handler) override;
    void AdRevenue(const AttributionAdRevenue& revenue) override;
    /// The ad revenues reported, in order.
    std::vector<AttributionAdRevenue> adRevenues() const;

    /// Every call in order, as text: "SetSessionTimeout(43200)", "SetCredentials(key, set)", "Event(app_open)".
    std::vector<std::string> calls() const;
    /// One event as it reached the SDK.
    struct SentEvent {
        std::string name;
        EventArgs args;
    };
    /// The events sent, in order.
    std::vector<SentEvent> events() const;
    /// Only their names.
    std::vector<std::string> eventNames() const;
    /// Calls the conversion-value handler (on the calling thread); false when none is set.
    bool RaiseConversionValueUpdated(int value);

private:
    void Record(std::string call);

    mutable std::mutex mutex_;
    bool hasInstance_;
    bool trackingStopped_ = false;
    std::vector<std::string> calls_;
    std::vector<SentEvent> events_;
    std::vector<AttributionAdRevenue> adRevenues_;
    ConversionValueHandler conversionHandler_;
};

}  // namespace platform
