/*
 * Guards the engine analytics service in use with a mutex and supplies the absent service as its
 * default. That default answers its callbacks inside the call itself.
 */
#include "platform/sdk/EngineAnalyticsSdk.h"

#include <mutex>

namespace platform {
namespace {

std::mutex sdkMutex;

std::shared_ptr<IEngineAnalyticsSdk>& Slot() {
    static std::shared_ptr<IEngineAnalyticsSdk> sdk = std::make_shared<AbsentEngineAnalyticsSdk>();
    return sdk;
}

}  // namespace

std::shared_ptr<IEngineAnalyticsSdk> EngineAnalyticsSdk::Current() {
    std::lock_guard lock(sdkMutex);
    return Slot();
}

void EngineAnalyticsSdk::SetCurrent(std::shared_ptr<IEngineAnalyticsSdk> sdk) {
    std::lock_guard lock(sdkMutex);
    Slot() = sdk ? std::move(sdk) : std::make_shared<AbsentEngineAnalyticsSdk>();
}

// The flag is set first, so a callback that asks ServicesStarted already sees true. An empty
// callback is allowed.
void AbsentEngineAnalyticsSdk::StartServices(Done onDone) {
    started_ = true;
    if (onDone) onDone({});
}

// No identifiers and an empty error text: a success with nothing to ask the player.
void AbsentEngineAnalyticsSdk::CheckForRequiredConsents(ConsentsDone onDone) {
    if (onDone) onDone({}, {});
}

}  // namespace platform
