#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/scene/JumperDropEventSO.h"

/// Sends the steps of a new player's first run as one ordered chain of analytics events, so the
/// point where players drop out of the early game can be measured. Nothing is saved: every run
/// starts with no step sent. Static; main thread only.
class JumperDropTracker {
public:
    /// Prefix of every event name.
    static constexpr const char* EVENT_PREFIX = "jumper_drop_";
    /// The step sent last in this run; none at start.
    static inline std::shared_ptr<const JumperDropEventSO> lastTrackedEvent;
    /// Suffixes collected in this run, sorted.
    static inline std::vector<std::string> suffixes;

    /// Sends the step during the first run of a new player only, when it continues the chain: a
    /// step without parents while nothing was sent yet, else one whose parents hold the step sent last.
    static void TrackJumperDropEventOnce(const std::shared_ptr<const JumperDropEventSO>& eventSO);
    /// Sends the step unconditionally: prefix + key + every collected suffix, with the play time.
    static void SendAnalyticsEvent(const std::shared_ptr<const JumperDropEventSO>& eventSO);

    /// Nothing sent, no suffixes (between tests).
    static void ResetForTests();
};
