/*
 * Passes log records and service registrations on to the debug console, and reads from the saved
 * data whether a service is in test mode. The class holds no state: the switch is a saved integer,
 * found under the key that SwitchKey builds from the text NameOf returns.
 */
#include "debug/SDKDebug.h"

#include "debug/ContentSDKDebugging.h"
#include "debug/SDKLog.h"
#include "engine/format/DateTime.h"
#include "foundation/save/SavedDataReader.h"

namespace Plumora::Utils::Debug {

void SDKDebug::Log(ServiceName _service_name, const std::string& _message) {
    Console::ContentSDKDebugging::AddLog(Console::SDKLog(_service_name, _message, engine::DateTime::Now()));
}

void SDKDebug::InitDebugService(ServiceName _service_name) {
    Console::ContentSDKDebugging::InitDebugService(_service_name);
}

bool SDKDebug::IsServiceInTestMode(ServiceName _service_name) {
    // A switch that was never saved reads as 0, so the service counts as not in test mode, as it
    // does for any other value than 1.
    return SavedDataReader::GetInt(SwitchKey(_service_name), 0) == 1;
}

std::string SDKDebug::NameOf(ServiceName _service_name) {
    switch (_service_name) {
        // These texts are part of the saved keys, so after a change here a switch stored under the
        // old key is no longer found.
        case ServiceName::PlumAds: return "PlumAds";
        case ServiceName::Chartboost: return "Chartboost";
        case ServiceName::SuperAwesome: return "SuperAwesome";
        case ServiceName::Kidoz: return "Kidoz";
        case ServiceName::IronSourceMediation: return "IronSourceMediation";
        case ServiceName::AdMobMediation: return "AdMobMediation";
        case ServiceName::ApplovinMAX: return "ApplovinMAX";
        case ServiceName::StatsTracker: return "StatsTracker";
        case ServiceName::HuaweiAds: return "HuaweiAds";
        case ServiceName::PlumTools: return "PlumTools";
        case ServiceName::EngineMediation: return "EngineMediation";
        case ServiceName::IronSourceAnalytics: return "IronSourceAnalytics";
        case ServiceName::DeepLinking: return "DeepLinking";
        case ServiceName::AddApptrMediation: return "AddApptrMediation";
        case ServiceName::EngineAnalytics: return "EngineAnalytics";
        case ServiceName::Mintegral: return "Mintegral";
        case ServiceName::OdeeoPlayOn: return "OdeeoPlayOn";
        case ServiceName::Playwire: return "Playwire";
    }
    // Reached only by a number without an enumerator: 9 gives "9", and so the key
    // "SDKDebugging_9_enabled".
    return std::to_string(static_cast<int>(_service_name));
}

std::string SDKDebug::SwitchKey(ServiceName _service_name) {
    return SWITCH_KEY_PREFIX + NameOf(_service_name) + SWITCH_KEY_SUFFIX;
}

}  // namespace Plumora::Utils::Debug
