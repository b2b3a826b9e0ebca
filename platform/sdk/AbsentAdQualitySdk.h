#pragma once
#include "platform/sdk/AdQualitySdk.h"

namespace platform {

/// No ad-quality SDK on this platform: calls are accepted and the start is never answered, so the
/// kit falls back on its own time-out.
class AbsentAdQualitySdk : public IAdQualitySdk {
public:
    void SetUserConsent(bool consent) override;
    void Initialize(const std::string& appKey, const AdQualityConfig& config) override;
};

}  // namespace platform
