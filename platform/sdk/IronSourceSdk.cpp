/*
 * Formats impression records for reading and holds the ironSource SDK in use behind a mutex,
 * starting with the absent one.
 */
#include "platform/sdk/IronSourceSdk.h"

#include <charconv>
#include <mutex>

namespace platform {
namespace {

std::mutex sdkMutex;

std::shared_ptr<IIronSourceSdk>& Slot() {
    static std::shared_ptr<IIronSourceSdk> sdk = std::make_shared<AbsentIronSourceSdk>();
    return sdk;
}

}  // namespace

// A missing revenue prints as "null", which keeps it apart from a revenue of 0.
std::string IronSourceImpressionRecord::ToString() const {
    std::string value = "null";
    if (revenue) {
        char buffer[64];
        // Gives the shortest text that reads back as the same number, whatever the locale: 0.0125
        // stays "0.0125", while 0.00001 becomes "1e-05".
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *revenue);
        // to_chars adds no terminating zero, so `end` marks where the text stops.
        if (error == std::errc()) value.assign(buffer, end);
    }
    return "auctionId: " + auctionId + ", adUnit: " + adUnit + ", country: " + country + ", placement: " + placement +
           ", adNetwork: " + adNetwork + ", instanceName: " + instanceName + ", instanceId: " + instanceId +
           ", revenue: " + value;
}

std::shared_ptr<IIronSourceSdk> IronSourceSdk::Current() {
    std::lock_guard lock(sdkMutex);
    return Slot();
}

void IronSourceSdk::SetCurrent(std::shared_ptr<IIronSourceSdk> sdk) {
    std::lock_guard lock(sdkMutex);
    Slot() = sdk ? std::move(sdk) : std::make_shared<AbsentIronSourceSdk>();
}

}  // namespace platform
