#pragma once
#include "platform/sdk/AttributionSdk.h"

namespace platform {

/// No attribution SDK on this platform: it has no scene object, sends nothing and never calls back.
class AbsentAttributionSdk : public IAttributionSdk {
public:
    bool HasInstance() const override { return false; }
    void SetSessionTimeout(int seconds) override;
    bool IsAllTrackingStopped() const override { return true; }
    void StopAllTracking() override;
    void ResumeAllTracking() override;
    void SetCredentials(const std::string& apiKey, const std::string& apiSecret) override;
    void LimitDataSharing(bool limit) override;
    void TrackingUnder13() override;
    void Initialize() override;
    void Event(const std::string& name, const EventArgs& args) override;
    void SetConversionValueUpdatedHandler(ConversionValueHandler handler) override;
};

}  // namespace platform
