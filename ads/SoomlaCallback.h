#pragma once
#include <string>

#include "platform/sdk/AdQualitySdk.h"

namespace Plumora {

/// Listens for the answer of the ad-quality SDK's start; either answer marks the configuration loaded.
class SoomlaCallback : public platform::IAdQualityInitListener {
public:
    /// LOADING becomes LOADED (and the parse guard is cleared); any other state stays. Any thread.
    static void SetAppConfigLoaded();

    void adQualitySdkInitSuccess() override;
    /// Logs "Ad Quality Sdk Init Failed: <code>, error: <message>", then SetAppConfigLoaded.
    void adQualitySdkInitFailed(platform::AdQualityInitError adQualityInitError,
                                const std::string& errorMessage) override;
};

}  // namespace Plumora
