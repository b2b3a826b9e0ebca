#include "debug/ContentSDKDebugging.h"

#include "engine/core/Service.h"
#include <utility>

namespace Plumora::Utils::Debug::Console {

void ContentSDKDebugging::InitDebugService(SDKDebug::ServiceName _service_name) {
    activated_debug_services.push_back(_service_name);
}

void ContentSDKDebugging::AddLog(SDKLog log) {
    logQueue.push_front(std::move(log));
    // Without a logs page nothing takes the records; a long run must not keep them all.
    while (logQueue.size() > MAX_QUEUED_LOGS) logQueue.pop_back();
}

void ContentSDKDebugging::ResetForTests() {
    logQueue.clear();
    activated_debug_services.clear();
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&ContentSDKDebugging::ResetForTests), true);

}  // namespace Plumora::Utils::Debug::Console
