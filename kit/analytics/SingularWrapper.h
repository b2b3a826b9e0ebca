#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace Plumora {

/// Front of the attribution SDK: started after a configuration parse with the configured key and
/// secret, it reports app opens (and, on the first run, "first_open" about 5 s after the start)
/// and ad impression counts. A component of the kit's first scene, for its per-frame step; every
/// call sends nothing until the SDK has started. Main thread only.
class SingularWrapper : public engine::Behaviour {
public:
    /// Seconds between visits after which the SDK counts a new session (12 hours).
    static constexpr int SESSION_TIMEOUT = 43200;
    /// Seconds after the start at which "first_open" goes out on a first run.
    static constexpr double FIRST_OPEN_DELAY = 5;

    /// The SDK has started in this run.
    static inline bool initialized = false;
    static bool is_initialized() { return initialized; }
    /// "first_open" has been sent in this run.
    static inline bool first_open_tracked = false;

    /// Seconds left before "first_open"; counts down in game time while the SDK runs.
    double first_open_timeout = FIRST_OPEN_DELAY;

    /// After every successful configuration parse; acts once. The secret is never logged.
    static void Init(const std::string& key, const std::string& secret);
    /// "app_open".
    static void AppOpenEvent();
    /// "first_open"; marks it tracked.
    static void FirstAppOpenEvent();
    /// "ad_finished" with the network, type and count, then the count's milestone event.
    static void TrackAdImpressionEvent(const std::string& ad_network, const std::string& ad_type,
                                       const std::string& count);
    /// Within the first day after install: "ad_finished_24h_" + count for 2, 4, 6, 8, 10, 15, 20, 25.
    static void TrackAdFirst24hImpressions(int days_since_install, const std::string& ad_impression_count);
    /// A plain event by name.
    static void TrackEvent(const std::string& event);

    /// On a first run, "first_open" once the time-out has run out.
    void Update() override;

    /// Not started (between tests).
    static void ResetForTests();
};

}  // namespace Plumora
