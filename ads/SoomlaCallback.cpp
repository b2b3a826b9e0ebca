#include "ads/SoomlaCallback.h"

#include "kit/config/AppConfig.h"
#include "platform/Log.h"

namespace Plumora {

void SoomlaCallback::SetAppConfigLoaded() {
    // Compare and set in one step: the timer thread and the SDK's answer may race.
    std::int32_t loading = AppConfig::STATE_LOADING;
    if (AppConfig::state.compare_exchange_strong(loading, AppConfig::STATE_LOADED))
        AppConfig::initializing_app_config_data = false;
}

void SoomlaCallback::adQualitySdkInitSuccess() { SetAppConfigLoaded(); }

void SoomlaCallback::adQualitySdkInitFailed(platform::AdQualityInitError adQualityInitError,
                                            const std::string& errorMessage) {
    platform::Log::Info(std::string("Ad Quality Sdk Init Failed: ") + platform::ToString(adQualityInitError) +
                        ", error: " + errorMessage);
    SetAppConfigLoaded();
}

}  // namespace Plumora
