#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

/// The game's analytics glue: game events as measurement-protocol events, time events to the
/// event-analytics SDK, once-per-installation events, and the ads watched every five play minutes.
/// One program-lifetime component made in the first scene; a later copy removes itself.
class AnalyticsWrapper : public engine::Behaviour {
public:
    /// Play minutes between the ads-watched reports.
    static constexpr std::int32_t MINUTES_TRACK_INTERVAL = 5;
    /// Saved total of ads watched over all runs.
    static constexpr const char* ADS_WATCHED_KEY = "AdsWatched";
    /// Prefix of the saved marks of once-only events.
    static constexpr const char* TRACKED_PREFIX = "tracked ";

    static inline engine::Ref<AnalyticsWrapper> instance;

    /// Play-minute mark of the last ads-watched report.
    std::int32_t last_minutes_tracked = 0;
    std::int32_t totalAdsWatched = 0;
    /// The ads facade's total shown at the last report.
    std::int32_t sessionAdsWatched = 0;
    std::int32_t adsWatchedOverTime = 0;

    /// One analytics event with these four fields.
    static void GA_TrackEvent(const std::string& category, const std::string& action, const std::string& label,
                              int value);
    /// Once per installation: category "First Time", the label the whole play minutes (halves to
    /// even) and the value the whole play seconds.
    static void TrackEventOnce(const std::string& key, const std::string& action);
    /// "ad_location" with the offer's label, once the event-analytics SDK is ready.
    static void Firebase_TrackAdLocationEvent(const std::string& adLocation);
    /// `name` with the play time in seconds, straight to the event-analytics SDK.
    static void Firebase_TrackTimeEvent(const std::string& name, bool includeABTestSuffix);
    /// Once per installation: "first_time_" + name as a time event.
    static void Firebase_TrackTimeEventOnce(const std::string& key, const std::string& name, bool includeABTestSuffix);
    /// No A/B suffix or parameter in this game.
    static std::string AppendABTestSuffix() { return ""; }
    static std::optional<std::string> GetABTestParam() { return std::nullopt; }

    /// "Pets" events for a creature's unlock: its unlock count and its key.
    static void TrackAnimalUnlockEvent(const std::string& animalKey);
    /// "Stories" events: "Story Index <first word> Started".
    static void TrackStoryTimeStartedEvent(const std::string& storyName);
    /// "Stories" events: "Story Number <finished count> Finished", then "Story Index <first word> Finished".
    static void TrackStoryTimeFinishedEvent(const std::string& storyName);

    /// Becomes the instance (or removes itself), stays across scenes and runs Init.
    void Start() override;
    /// Starts the counters from the current play time and the ads shown so far.
    void Init();
    /// The ads-watched report at each five-minute mark (one mark per frame), then the ads-over-time marks.
    void Update() override;

private:
    void OnAnimalUnlocked(const std::string& animalKey);
};
