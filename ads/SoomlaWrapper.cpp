/*
 * Starts the ad-quality SDK under a random user id that is kept in the saved data. Init reads the
 * key from AppConfig::settings, so the configuration must be parsed first. The SDK's listener and
 * the timer both end in SoomlaCallback::SetAppConfigLoaded, where the first to arrive changes the
 * state.
 */
#include "ads/SoomlaWrapper.h"

#include <cstring>

#include "ads/SoomlaCallback.h"
#include "engine/core/Service.h"
#include "foundation/save/SavedData.h"
#include "kit/config/AppConfig.h"
#include "platform/sdk/AdQualitySdk.h"
#include "platform/tasks/BackgroundTimer.h"
#include "platform/Log.h"

namespace Plumora {

void SoomlaWrapper::Init() {
    if (initialized) return;
    std::string key = AppConfig::settings ? AppConfig::settings->soomla_app_key : std::string();
    if (key.empty()) {
        platform::Log::Info("SoomlaWrapper:Init Soomla app key is null or empty, app key: " + key);
        AppConfig::state = AppConfig::STATE_LOADED;
        // Leaves initialized false, so a later configuration that has a key can still start the
        // SDK.
        return;
    }

    std::string userId;
    if (SavedData::HasKey(SOOMLA_UID_KEY)) {
        userId = SavedData::GetString(SOOMLA_UID_KEY, "123");
    } else {
        userId = RandomString(10);
        // Stored at once, so the next run takes the branch above and keeps the same id.
        SavedData::SetString(SOOMLA_UID_KEY, userId);
    }

    platform::AdQualityConfig config;
    config.userId = userId;
    config.listener = std::make_shared<SoomlaCallback>();
    config.testMode = false;
    auto sdk = platform::AdQualitySdk::Current();
    sdk->SetUserConsent(false);
    sdk->Initialize(key, config);
    initialized = true;

    // Runs even when the SDK has answered; it then finds the state no longer LOADING and changes
    // nothing.
    platform::BackgroundTimer::RunAfter(initTimeout_, [] { TimeOut(); });
}

std::string SoomlaWrapper::RandomString(int length) {
    if (!random) random = engine::Random::CreateFresh();
    // 36 characters, so the valid indices are 0 to 35.
    const int alphabetSize = static_cast<int>(std::strlen(UID_ALPHABET));
    std::string text;
    for (int i = 0; i < length; ++i) text += UID_ALPHABET[random->Range(0, alphabetSize)];
    return text;
}

void SoomlaWrapper::TimeOut() { SoomlaCallback::SetAppConfigLoaded(); }

void SoomlaWrapper::SetInitTimeoutForTests(std::chrono::milliseconds timeout) { initTimeout_ = timeout; }

void SoomlaWrapper::ResetForTests() {
    initialized = false;
    random.reset();
    initTimeout_ = INIT_TIMEOUT;
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&SoomlaWrapper::ResetForTests), true);

}  // namespace Plumora
