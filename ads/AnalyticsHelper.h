#pragma once
#include <string>

#include "kit/analytics/ImpressionData.h"

namespace Plumora {

class AdLocation;

/// Impression counts and milestone events of ad shows, for the event-analytics and attribution
/// SDKs. Analytics faults are swallowed so that they never disturb a show. Main thread only.
class AnalyticsHelper {
public:
    /// Saved count of "show" events of non-panel ads over all runs.
    static constexpr const char* TOTAL_ADS_FINISHED_KEY = "total_ads_finished";

    /// For every tracked event; only a "show" of a non-panel ad counts.
    static void TrackAdImpressions(const std::string& _ad_network_title, const std::string& _ad_event_type,
                                   const AdLocation* _ad_location, const std::string& _ad_type,
                                   const ImpressionData* _impression_data);
    static void TrackAdImpressionEvent(const std::string& _ad_network_title, const std::string& _ad_type,
                                       const std::string& _ad_impression_count, const ImpressionData* _impression_data);
    /// The days-since-install events; uses only the count.
    static void TrackAdDayImpressionEvents(const std::string& _ad_network_title, const std::string& _ad_type,
                                           const std::string& _ad_impression_count);
    /// Adds "ad_source" (percent-encoded; "unknown" when empty) when impression data is present.
    static void AppendAdSourceParameterToURL(std::string& _url, const ImpressionData* _impression_data);
    /// "?" for a URL without query, "" when the query is only "?", else "&".
    static std::string GetStartOfQueryParameter(const std::string& _url);
};

}  // namespace Plumora
