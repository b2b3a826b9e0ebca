/*
 * Passes analytics events to the SDK, or queues them until it has started. Track checks open
 * first, then refused, so Open also ends an earlier refusal. Open sends the queue in arrival
 * order, oldest first.
 */
#include "foundation/common/AnalyticsOutbox.h"

#include <deque>
#include <utility>

namespace {

struct HeldEvent {
    std::string name;
    std::vector<platform::AnalyticsParameter> parameters;
};

std::deque<HeldEvent> heldEvents;
bool refused = false;

}  // namespace

void AnalyticsOutbox::Track(const std::string& name, std::vector<platform::AnalyticsParameter> parameters) {
    if (open) {
        platform::EventAnalyticsSdk::Current()->LogEvent(name, parameters);
        return;
    }
    if (refused) return;
    // At 32 held events the oldest goes before the new one is added, so the queue never exceeds
    // the limit.
    if (heldEvents.size() >= MAX_HELD_EVENTS) heldEvents.pop_front();
    heldEvents.push_back({name, std::move(parameters)});
}

void AnalyticsOutbox::Open() {
    open = true;
    auto sdk = platform::EventAnalyticsSdk::Current();
    std::deque<HeldEvent> events = std::move(heldEvents);
    heldEvents.clear();
    for (const HeldEvent& event : events) sdk->LogEvent(event.name, event.parameters);
}

void AnalyticsOutbox::Refuse() {
    refused = true;
    heldEvents.clear();
}

void AnalyticsOutbox::Reset() {
    open = false;
    refused = false;
    heldEvents.clear();
}
