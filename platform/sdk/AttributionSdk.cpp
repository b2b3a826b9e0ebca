/*
 * Keeps the attribution SDK in a mutex-guarded slot, filled with the absent one on first use.
 * Callers receive a shared pointer and call the SDK without the lock.
 */
#include "platform/sdk/AttributionSdk.h"

#include <mutex>

#include "platform/sdk/AbsentAttributionSdk.h"

namespace platform {
namespace {

std::mutex sdkMutex;

// Hands out a bare reference, so `sdkMutex` must be held while it is used.
std::shared_ptr<IAttributionSdk>& Slot() {
    static std::shared_ptr<IAttributionSdk> sdk = std::make_shared<AbsentAttributionSdk>();
    return sdk;
}

}  // namespace

std::shared_ptr<IAttributionSdk> AttributionSdk::Current() {
    std::lock_guard lock(sdkMutex);
    return Slot();
}

void AttributionSdk::SetCurrent(std::shared_ptr<IAttributionSdk> sdk) {
    std::lock_guard lock(sdkMutex);
    Slot() = sdk ? std::move(sdk) : std::make_shared<AbsentAttributionSdk>();
}

}  // namespace platform
