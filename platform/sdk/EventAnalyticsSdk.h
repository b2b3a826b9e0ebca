#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

/// Answer of the event-analytics SDK's dependency check.
enum class AnalyticsDependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

/// Name of a status as the SDK spells it ("Available", "UnavailableMissing"...).
const char* ToString(AnalyticsDependencyStatus status);

/// One named parameter of an analytics event: text, floating point or whole number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double, std::int64_t> value;

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

/// The narrow face of the outside event-analytics SDK that the kit's wrapper calls.
class IEventAnalyticsSdk {
public:
    using DependencyCallback = std::function<void(AnalyticsDependencyStatus)>;

    virtual ~IEventAnalyticsSdk() = default;
    /// Asks the SDK to check and fix what it depends on; `onDone` may run on any thread, or never.
    virtual void CheckAndFixDependencies(DependencyCallback onDone) = 0;
    /// Switches the collection of analytics on or off.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    /// Sends one event with its parameters, in order.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

/// The SDK in use: the absent one (no SDK on this platform) unless a test or tool sets another.
class EventAnalyticsSdk {
public:
    /// The SDK in use; the pointer keeps it alive even if another is set meanwhile.
    static std::shared_ptr<IEventAnalyticsSdk> Current();
    /// Replaces it; nullptr goes back to the absent SDK.
    static void SetCurrent(std::shared_ptr<IEventAnalyticsSdk> sdk);
};

}  // namespace platform
