/*
 * Decides whether a funnel step continues the chain of the current run and, if so, sends it under
 * a name built from its key and the suffixes collected so far. The last step sent is the only
 * chain state, so an accepted step moves the chain on and a refused one changes nothing.
 */
#include "foundation/scene/JumperDropTracker.h"

#include <algorithm>

#include "engine/core/Service.h"
#include "foundation/save/SavedData.h"
#include "kit/analytics/AnalyticsWrapper.h"

void JumperDropTracker::TrackJumperDropEventOnce(const std::shared_ptr<const JumperDropEventSO>& eventSO) {
    if (!SavedData::first_run || !eventSO) return;
    const auto& parents = eventSO->parentEvents;
    // Parents are compared by pointer. If B has the parent A, then B passes only directly after A;
    // sending B again fails, because the last step is now B.
    bool continuesChain = parents.empty() ? !lastTrackedEvent
                                          : lastTrackedEvent && std::find(parents.begin(), parents.end(),
                                                                          lastTrackedEvent) != parents.end();
    if (continuesChain) SendAnalyticsEvent(eventSO);
}

void JumperDropTracker::SendAnalyticsEvent(const std::shared_ptr<const JumperDropEventSO>& eventSO) {
    if (!eventSO) return;
    // The step's own suffix is added before the name is built, so it already applies to this
    // event. Sorting makes the name independent of the order of collection: "_b" followed by "_a"
    // gives "_a_b".
    if (!eventSO->addsSuffix.empty() &&
        std::find(suffixes.begin(), suffixes.end(), eventSO->addsSuffix) == suffixes.end()) {
        suffixes.push_back(eventSO->addsSuffix);
        std::sort(suffixes.begin(), suffixes.end());
    }
    std::string name = std::string(EVENT_PREFIX) + eventSO->analyticsKey;
    for (const std::string& suffix : suffixes) name += suffix;
    AnalyticsWrapper::Firebase_TrackTimeEvent(name, true);
    lastTrackedEvent = eventSO;
}

void JumperDropTracker::ResetForTests() {
    lastTrackedEvent.reset();
    suffixes.clear();
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&JumperDropTracker::ResetForTests), true);
