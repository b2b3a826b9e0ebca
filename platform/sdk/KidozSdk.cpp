/*
 * Keeps the shared Kidoz SDK pointer behind a mutex, with an absent SDK at first use and again
 * after nullptr, so callers of Current need no null test.
 */
#include "platform/sdk/KidozSdk.h"

#include <mutex>

namespace platform {
namespace {

std::mutex sdkMutex;

std::shared_ptr<IKidozSdk>& Slot() {
    static std::shared_ptr<IKidozSdk> sdk = std::make_shared<AbsentKidozSdk>();
    return sdk;
}

}  // namespace

std::shared_ptr<IKidozSdk> KidozSdk::Current() {
    std::lock_guard lock(sdkMutex);
    return Slot();
}

void KidozSdk::SetCurrent(std::shared_ptr<IKidozSdk> sdk) {
    std::lock_guard lock(sdkMutex);
    Slot() = sdk ? std::move(sdk) : std::make_shared<AbsentKidozSdk>();
}

}  // namespace platform
