#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "foundation/common/AnalyticsOutbox.h"
#include "platform/sdk/EventAnalyticsSdk.h"

namespace Plumora {

struct ImpressionData;

/// Front of the event-analytics SDK: a component of the first scene, kept across scenes, that
/// starts the SDK on its first frame. Nothing reaches the SDK before it is initialised.
class FirebaseWrapper : public engine::Behaviour {
public:
    /// Events held while the SDK starts; beyond this the oldest are dropped.
    static constexpr std::size_t MAX_EARLY_EVENTS = AnalyticsOutbox::MAX_HELD_EVENTS;

    /// The SDK's dependency check result; UnavailableOther until it has answered.
    platform::AnalyticsDependencyStatus dependency_status = platform::AnalyticsDependencyStatus::UnavailableOther;
    /// The SDK has been initialised in this run (the outbox is open).
    static inline bool& firebase_initialized = AnalyticsOutbox::open;
    static bool is_initialized() { return firebase_initialized; }

    /// Keeps the object across scenes and asks the SDK to check its dependencies.
    void Start() override;

    /// Once: marks the SDK initialised, switches collection on and sends the events held so far.
    static void InitializeFirebase();

    /// Sends an event with named parameters through the outbox: events asked for before the SDK
    /// is initialised (the saved-data store starts first) are held and sent by InitializeFirebase;
    /// they are dropped when the dependency check fails.
    static void TrackParameterEvent(const std::string& name, std::vector<platform::AnalyticsParameter> parameters);

    /// The calls below send nothing until the SDK is initialised.
    /// An event named `category` with the texts "action" and "label" and the number "value".
    static void TrackEvent(const std::string& category, const std::string& action, const std::string& label,
                           double value);
    /// An event without parameters.
    static void TrackGenericEvent(const std::string& name);
    /// "ad_finished" with the network, type and count (and the revenue record when given), then the
    /// count's milestone event.
    static void TrackAdImpressionEvent(const std::string& ad_network, const std::string& ad_type,
                                       const std::string& count, const ImpressionData* impression_data);
    /// "ad_finished_" + count for the counts 10, 20, 30, 40 and 50.
    static void TrackAdImpressionMilestoneEvents(const std::string& count);
    /// "ad_impression_day" with the text "day".
    static void TrackAdImpressionDay(const std::string& day);
    /// Within the first day after install: "ad_finished_24h_" + count for the counts 2, 4, 6, 8, 10, 15, 20, 25.
    static void TrackAdFirst24hImpressions(int days_since_install, const std::string& ad_impression_count);

    /// Not initialised, nothing held (between tests).
    static void ResetForTests();

private:
    void OnDependencyStatus(platform::AnalyticsDependencyStatus status);
};

}  // namespace Plumora
