/*
 * Sends one zero-valued analytics event when it starts, on a first run only.
 */
#include "kit/analytics/PlumIntroAnalyticsTracker.h"

#include "foundation/save/SavedData.h"
#include "kit/analytics/GoogleAnalytics.h"

void PlumIntroAnalyticsTracker::Start() {
    if (SavedData::first_run) Plumora::GoogleAnalytics::TrackEvent("Ads Watched Over Time", "Minute 0", "0", 0);
}
