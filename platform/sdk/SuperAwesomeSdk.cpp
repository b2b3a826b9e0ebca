/*
 * Guards one replaceable SuperAwesome SDK pointer with a mutex; Current hands out shared
 * ownership, so a caller can finish its work on the old SDK after SetCurrent has put in another.
 */
#include "platform/sdk/SuperAwesomeSdk.h"

#include <mutex>

namespace platform {
namespace {

std::mutex sdkMutex;

std::shared_ptr<ISuperAwesomeSdk>& Slot() {
    static std::shared_ptr<ISuperAwesomeSdk> sdk = std::make_shared<AbsentSuperAwesomeSdk>();
    return sdk;
}

}  // namespace

std::shared_ptr<ISuperAwesomeSdk> SuperAwesomeSdk::Current() {
    std::lock_guard lock(sdkMutex);
    return Slot();
}

void SuperAwesomeSdk::SetCurrent(std::shared_ptr<ISuperAwesomeSdk> sdk) {
    std::lock_guard lock(sdkMutex);
    Slot() = sdk ? std::move(sdk) : std::make_shared<AbsentSuperAwesomeSdk>();
}

}  // namespace platform
