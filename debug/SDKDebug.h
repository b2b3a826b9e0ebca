#pragma once
#include <string>

namespace Plumora::Utils::Debug {

/// The door through which kit services reach the debug console, whether or not one exists: a
/// service registers once (one switch row in the "SDK Debugging" page), writes log records at any
/// time and asks whether a tester switched it into test mode. Main thread only.
class SDKDebug {
public:
    /// The kit services with a debug switch; the names also form the saved switch keys.
    enum class ServiceName : int {
        PlumAds = 0,
        Chartboost = 1,
        SuperAwesome = 2,
        Kidoz = 3,
        IronSourceMediation = 4,
        AdMobMediation = 5,
        ApplovinMAX = 6,
        StatsTracker = 7,
        HuaweiAds = 8,
        // 9 is reserved.
        PlumTools = 10,
        // 11 is reserved.
        EngineMediation = 12,
        IronSourceAnalytics = 13,
        DeepLinking = 14,
        AddApptrMediation = 15,
        EngineAnalytics = 16,
        Mintegral = 17,
        OdeeoPlayOn = 18,
        Playwire = 19,
    };

    /// Prefix and suffix of a service's saved switch: "SDKDebugging_" + name + "_enabled".
    static constexpr const char* SWITCH_KEY_PREFIX = "SDKDebugging_";
    static constexpr const char* SWITCH_KEY_SUFFIX = "_enabled";

    /// Records a message for the service with the current local time, whatever its switch.
    static void Log(ServiceName _service_name, const std::string& _message);
    /// Registers the service's switch row; call once, from the service's own start.
    static void InitDebugService(ServiceName _service_name);
    /// True exactly when the service's saved switch is 1.
    static bool IsServiceInTestMode(ServiceName _service_name);

    /// The enumeration name ("IronSourceMediation"); the number as text for a reserved value.
    static std::string NameOf(ServiceName _service_name);
    /// "SDKDebugging_" + NameOf + "_enabled".
    static std::string SwitchKey(ServiceName _service_name);
};

}  // namespace Plumora::Utils::Debug
