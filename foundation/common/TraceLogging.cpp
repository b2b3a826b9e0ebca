/*
 * Writes high-priority traces as one log line; other levels return before any text is formatted.
 */
#include "foundation/common/TraceLogging.h"

#include <fmt/format.h>

#include "platform/Log.h"

void TraceLogging::Log(LogPrio level, std::string_view senderTypeName, std::string_view message) {
    if (level != LogPrio::HIGH) return;
    platform::Log::Info(fmt::format("TRACE{{{0}}} - {1}: {2}", "HIGH", senderTypeName, message));
}
