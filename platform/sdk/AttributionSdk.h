#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// The narrow face of the outside attribution SDK that the kit's attribution front calls.
/// The revenue of one ad impression, as the mediation reports it.
struct AttributionAdRevenue {
    std::string adPlatform;
    std::string currency;
    double revenue = 0;
    std::string adUnitId;
    std::string adUnitName;
    std::string impressionId;
    std::string networkName;
    std::string placementName;
    std::string adType;
};

class IAttributionSdk {
public:
    /// Receives the SDK's conversion-value updates, on the main thread.
    using ConversionValueHandler = std::function<void(int)>;

    virtual ~IAttributionSdk() = default;
    /// Whether the SDK's own scene object exists (false in a build without the SDK).
    virtual bool HasInstance() const = 0;
    /// Seconds between visits after which the SDK counts a new session.
    virtual void SetSessionTimeout(int seconds) = 0;
    virtual bool IsAllTrackingStopped() const = 0;
    virtual void StopAllTracking() = 0;
    virtual void ResumeAllTracking() = 0;
    /// The app's API key and secret; set before the start.
    virtual void SetCredentials(const std::string& apiKey, const std::string& apiSecret) = 0;
    virtual void LimitDataSharing(bool limit) = 0;
    /// Declares the user as a child under 13.
    virtual void TrackingUnder13() = 0;
    /// Starts the SDK with what was set before.
    virtual void Initialize() = 0;
    /// Text arguments of an event, in order.
    using EventArgs = std::vector<std::pair<std::string, std::string>>;
    /// Sends one event by name, with its arguments (none for a plain event).
    virtual void Event(const std::string& name, const EventArgs& args) = 0;
    virtual void SetConversionValueUpdatedHandler(ConversionValueHandler handler) = 0;
    /// Reports the revenue of one ad impression (nothing by default: an SDK without ad revenue).
    virtual void AdRevenue(const AttributionAdRevenue& /*revenue*/) {}
};

/// The SDK in use: the absent one (no SDK on this platform) unless a test or tool sets another.
class AttributionSdk {
public:
    /// The SDK in use; the pointer keeps it alive even if another is set meanwhile.
    static std::shared_ptr<IAttributionSdk> Current();
    /// Replaces it; nullptr goes back to the absent SDK.
    static void SetCurrent(std::shared_ptr<IAttributionSdk> sdk);
};

}  // namespace platform
