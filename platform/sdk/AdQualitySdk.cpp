/*
 * Holds the process-wide ad-quality SDK in one slot that starts with the absent one, and names its
 * start errors. Reads and replacements share a mutex, and callers get their own shared pointer to
 * use outside it.
 */
#include "platform/sdk/AdQualitySdk.h"

#include <mutex>

#include "platform/sdk/AbsentAdQualitySdk.h"

namespace platform {
namespace {

std::mutex sdkMutex;

// Created on first use, so it does not depend on the order of static initialisation. Call with
// `sdkMutex` held.
std::shared_ptr<IAdQualitySdk>& Slot() {
    static std::shared_ptr<IAdQualitySdk> sdk = std::make_shared<AbsentAdQualitySdk>();
    return sdk;
}

}  // namespace

const char* ToString(AdQualityInitError error) {
    switch (error) {
        case AdQualityInitError::InvalidAppKey: return "InvalidAppKey";
        case AdQualityInitError::InvalidUserId: return "InvalidUserId";
        case AdQualityInitError::NoNetwork: return "NoNetwork";
        case AdQualityInitError::Timeout: return "Timeout";
        case AdQualityInitError::AlreadyInitialized: return "AlreadyInitialized";
        case AdQualityInitError::InternalError: return "InternalError";
    }
    // Reached by values that match no case.
    return "InternalError";
}

std::shared_ptr<IAdQualitySdk> AdQualitySdk::Current() {
    std::lock_guard lock(sdkMutex);
    return Slot();
}

void AdQualitySdk::SetCurrent(std::shared_ptr<IAdQualitySdk> sdk) {
    std::lock_guard lock(sdkMutex);
    Slot() = sdk ? std::move(sdk) : std::make_shared<AbsentAdQualitySdk>();
}

}  // namespace platform
