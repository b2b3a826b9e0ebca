#pragma once
#include <cstddef>
#include <deque>
#include <vector>

#include "debug/SDKDebug.h"
#include "debug/SDKLog.h"

namespace Plumora::Utils::Debug::Console {

/// The state behind the "SDK Debugging" page, alive from program start whether or not a console
/// exists: the services registered for a switch row and the log records waiting for the logs page.
/// Main thread only.
class ContentSDKDebugging {
public:
    /// Records kept while no logs page takes them; beyond this the oldest are dropped.
    static constexpr std::size_t MAX_QUEUED_LOGS = 50;

    /// Log records, newest first.
    static inline std::deque<SDKLog> logQueue;
    /// Registered services, in registration order; a page made later builds one row for each.
    static inline std::vector<SDKDebug::ServiceName> activated_debug_services;

    /// Appends the service (each registration gives one row).
    static void InitDebugService(SDKDebug::ServiceName _service_name);
    /// Puts the record at the front of `logQueue`, dropping the oldest past MAX_QUEUED_LOGS.
    static void AddLog(SDKLog log);

    /// Empty lists (between tests).
    static void ResetForTests();
};

}  // namespace Plumora::Utils::Debug::Console
