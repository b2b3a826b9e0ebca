/*
 * Turns each shown ad into a running total and passes it to the Singular and Firebase wrappers,
 * once as a plain impression and once tagged with the days since first launch. TrackAdImpressions
 * is the entry that filters, counts and calls the other two senders. The total lives in the saved
 * data, so it carries on across runs. The two URL helpers stand apart from that path and touch no
 * shared state.
 */
#include "ads/AnalyticsHelper.h"

#include <cmath>
#include <exception>

#include "ads/AdData.h"
#include "engine/core/WallClock.h"
#include "foundation/save/SavedData.h"
#include "kit/analytics/FirebaseWrapper.h"
#include "kit/analytics/SingularWrapper.h"
#include "platform/sdk/EventAnalyticsSdk.h"
#include "platform/Log.h"
#include "platform/Url.h"

namespace Plumora {

void AnalyticsHelper::TrackAdImpressions(const std::string& _ad_network_title, const std::string& _ad_event_type,
                                         const AdLocation*, const std::string& _ad_type,
                                         const ImpressionData* _impression_data) {
    try {
        // These checks come before the count is read, so a skipped event neither raises the total
        // nor sends anything.
        if (_ad_event_type.empty() || _ad_type == AdData::TYPE_PANEL) return;
        if (_ad_event_type != "show") return;
        const int count = SavedData::GetInt(TOTAL_ADS_FINISHED_KEY, 0) + 1;
        // Saved before sending, so a throw in a sender still leaves this show counted. With 41
        // saved, 42 is stored and both senders get the text "42".
        SavedData::SetInt(TOTAL_ADS_FINISHED_KEY, count);
        const std::string text = std::to_string(count);
        TrackAdImpressionEvent(_ad_network_title, _ad_type, text, _impression_data);
        TrackAdDayImpressionEvents(_ad_network_title, _ad_type, text);
    } catch (const std::exception& error) {
        platform::Log::Warning(std::string("AnalyticsHelper.TrackAdImpressions: ") + error.what());
    }
}

void AnalyticsHelper::TrackAdImpressionEvent(const std::string& _ad_network_title, const std::string& _ad_type,
                                             const std::string& _ad_impression_count,
                                             const ImpressionData* _impression_data) {
    SingularWrapper::TrackAdImpressionEvent(_ad_network_title, _ad_type, _ad_impression_count);
    FirebaseWrapper::TrackAdImpressionEvent(_ad_network_title, _ad_type, _ad_impression_count, _impression_data);
    // Without impression data the wrappers have still had their call; only the revenue event is
    // left out.
    if (!_impression_data) return;
    // Revenue goes straight to the SDK, without waiting for the wrapper's start.
    platform::EventAnalyticsSdk::Current()->LogEvent(
        "ad_impression", {{"ad_platform", _impression_data->ad_platform},
                          {"ad_source", _impression_data->ad_source},
                          {"ad_unit_name", _impression_data->ad_unit_name},
                          {"ad_format", _impression_data->ad_format},
                          {"currency", std::string("USD")},
                          {"value", _impression_data->value}});
}

void AnalyticsHelper::TrackAdDayImpressionEvents(const std::string&, const std::string&,
                                                 const std::string& _ad_impression_count) {
    // A first launch that is not above zero counts as not recorded, since the day number would
    // otherwise be measured from 1970.
    if (!(SavedData::first_launch_timestamp > 0)) return;
    const double now = engine::WallClock::Current()->UtcNowUnixSeconds();
    // Whole 24-hour periods, not calendar days: 172000 seconds give 1.99, so day 1. A clock set
    // back by less than a day truncates to day 0 and is still reported; one set back further gives
    // a negative day and is dropped below.
    const double days = std::trunc((now - SavedData::first_launch_timestamp) / 86400.0);
    if (days < 0) return;
    const int day = static_cast<int>(days);
    SingularWrapper::TrackAdFirst24hImpressions(day, _ad_impression_count);
    FirebaseWrapper::TrackAdImpressionDay(std::to_string(day));
    FirebaseWrapper::TrackAdFirst24hImpressions(day, _ad_impression_count);
}

// Edits the URL in place. With source "A&B", "page?id=7" becomes "page?id=7&ad_source=A%26B"; the
// escaping keeps the source's own ampersand from starting another parameter.
void AnalyticsHelper::AppendAdSourceParameterToURL(std::string& _url, const ImpressionData* _impression_data) {
    if (!_impression_data || _url.empty()) return;
    const std::string source =
        _impression_data->ad_source.empty() ? std::string("unknown") : platform::UrlEscape(_impression_data->ad_source);
    _url += GetStartOfQueryParameter(_url) + "ad_source=" + source;
}

// "page" gives "?", "page?" gives "" and "page?a=1" gives "&". The fragment is cut off first, so
// the question mark in "page#x?y" does not pass for a query.
std::string AnalyticsHelper::GetStartOfQueryParameter(const std::string& _url) {
    const size_t fragment = _url.find('#');
    const std::string withoutFragment = _url.substr(0, fragment);
    const size_t question = withoutFragment.find('?');
    if (question == std::string::npos) return "?";
    if (question + 1 == withoutFragment.size()) return "";
    return "&";
}

}  // namespace Plumora
