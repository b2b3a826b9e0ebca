#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/sdk/EventAnalyticsSdk.h"

/// The event-analytics SDK's parameter events as the game asks for them: sent once the kit's
/// analytics front has started the SDK, held until then (the saved-data store starts first, and
/// reports from here without reaching up into the kit), and dropped when the SDK cannot start.
/// Main thread only.
class AnalyticsOutbox {
public:
    /// Events held while the SDK starts; beyond this the oldest are dropped.
    static constexpr std::size_t MAX_HELD_EVENTS = 32;
    /// The SDK has been started in this run: events go straight to it.
    static inline bool open = false;

    /// Sends the event when open; else holds it, unless the SDK could not start.
    static void Track(const std::string& name, std::vector<platform::AnalyticsParameter> parameters);
    /// Opens the outbox and sends what it holds, in order, to the current SDK.
    static void Open();
    /// The SDK cannot start: what is held, and every later event before an open, is dropped.
    static void Refuse();
    /// Closed, nothing held, not refused (between tests).
    static void Reset();
};
