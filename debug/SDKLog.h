#pragma once
#include <string>
#include <utility>

#include "debug/SDKDebug.h"
#include "engine/format/DateTime.h"

namespace Plumora::Utils::Debug::Console {

/// One record of a kit service's debug log, waiting for the "SDK Debugging Logs" page.
struct SDKLog {
    SDKDebug::ServiceName service_name = SDKDebug::ServiceName::PlumAds;
    std::string message;
    /// Local time of the call.
    engine::DateTime date;

    SDKLog() = default;
    SDKLog(SDKDebug::ServiceName _service_name, std::string _message, engine::DateTime _date)
        : service_name(_service_name), message(std::move(_message)), date(_date) {}
};

}  // namespace Plumora::Utils::Debug::Console
