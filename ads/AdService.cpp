/*
 * Keeps the books for one ad network's adapter: it marks slots loaded or empty, times a running
 * show and reports ad events. ShowAd notes what is on screen, the derived adapter has to move to
 * STATE_SHOWING_AD, and AdCompleted goes back to STATE_ENABLED with the outcome in ad_completed.
 * The facade reads both fields to learn that a show is over, so a show has to end through
 * AdCompleted; Update calls it when the countdown runs out.
 */
#include "ads/AdService.h"

#include "ads/AdLocation.h"
#include "ads/AdServices.h"
#include "debug/DebugConsole.h"
#include "ads/AnalyticsHelper.h"
#include "ads/StatsTracker.h"
#include "engine/core/WallClock.h"
#include "foundation/common/TimeUtils.h"
#include "kit/config/AppConfig.h"
#include "kit/config/AppConfigAdNetwork.h"
#include "kit/analytics/BrenvoltWrapper.h"
#include "platform/Url.h"

namespace Plumora {
namespace {

double WallNow() { return engine::WallClock::Current()->UtcNowUnixSeconds(); }

// A null key stands for any key, while the type has to match in every case.
bool Matches(const AdData& slot, const std::string* key, const std::string& type) {
    return (!key || slot.key == *key) && slot.type == type;
}

}  // namespace

AdService::AdService() { LogSDKVersions(); }

float AdService::ShowLockFrameTime() { return Utils::TimeUtils::capped_unscaled_delta_time(); }

void AdService::SetData(const AppConfigAdNetwork& _data) {
    title = _data.title;
    max_interstitial_attempts = _data.settings.max_interstitial_attempts;
    max_interstitial_video_attempts = _data.settings.max_interstitial_video_attempts;
    max_rewarded_video_attempts = _data.settings.max_rewarded_video_attempts;
    max_panel_attempts = _data.settings.max_panel_attempts;
    max_banner_attempts = _data.settings.max_banner_attempts;
    test_mode = _data.settings.test_mode > 0;
}

// The state is left alone here, and the countdown in Update runs only once the derived adapter has
// set STATE_SHOWING_AD. The caller must have set the slot's ad_location first, because it is
// copied now.
bool AdService::ShowAd(AdData& _ad) {
    ad_failed_timeout = AD_FAILED_TIMEOUT_ANDROID;
    ad_showing = &_ad;
    ad_show_start = WallNow();
    location_showing = _ad.ad_location;
    return true;
}

void AdService::Update() {
    if (state != STATE_SHOWING_AD) return;
    // Counted in frame time, not wall-clock time, so the 5 s do not run down while Update is not
    // being called.
    ad_failed_timeout -= ShowLockFrameTime();
    if (ad_failed_timeout > 0) return;
    BrenvoltWrapper::LogError(BrenvoltWrapper::LOG_CATEGORY_ADS, BrenvoltWrapper::GetAdNetworkObjectByServiceID(service_id),
                              BrenvoltWrapper::LOG_TYPE_ADS_REMOVED_SHOW_LOCK, "");
    // The SDK never told how the show ended; the child sat through it, so it counts as watched.
    AdCompleted(true);
}

void AdService::SetAdLoaded(const std::string* _key, const std::string& _type) {
    for (const auto& slot : ads)
        if (Matches(*slot, _key, _type)) slot->SetLoaded();
}

void AdService::SetAdEmpty(const std::string* _key, const std::string& _type) {
    for (const auto& slot : ads)
        if (Matches(*slot, _key, _type)) slot->SetEmpty();
}

std::int32_t AdService::GetAdState(const std::string* _key, const std::string& _type) const {
    for (const auto& slot : ads)
        if (Matches(*slot, _key, _type)) return slot->state;
    return -1;
}

void AdService::AdCompleted(bool _completed) {
    const double seconds = WallNow() - ad_show_start;
    state = STATE_ENABLED;
    const double rewardTime = AppConfig::settings ? AppConfig::settings->ad_reward_time : 10.0;
    // The wall-clock length can overrule a false report: with no settings the limit is 10 s, so a
    // show ended after 12 s counts as completed, and one of exactly 10 s does not.
    ad_completed = _completed || seconds > rewardTime;
    using Utils::Debug::Console::DebugConsole;
    if (DebugConsole::instance && !title.empty() && ad_showing && !ad_showing->type.empty())
        DebugConsole::UpdateLastAdInfo(title, ad_showing->type, ad_completed);
}

void AdService::UpdateSessionAdStats(const std::string& _event_type, const std::string& _ad_type) {
    if (_event_type != EVENT_SHOW) return;
    if (_ad_type == AdData::TYPE_INTERSTITIAL) AdServices::interstitials_shown += 1;
    else if (_ad_type == AdData::TYPE_INTERSTITIAL_VIDEO) AdServices::interstitial_videos_shown += 1;
    else if (_ad_type == AdData::TYPE_VIDEO) AdServices::rewarded_videos_shown += 1;
    else return;
    // Reached only by the three types above; panels and banners return before it and leave the
    // total as it is.
    AdServices::total_shown += 1;
}

void AdService::TrackEvent(const std::string& _event_type, const AdLocation* _location, const std::string& _ad_type,
                           const ImpressionData* _impression_data) {
    if (_event_type.empty() || _ad_type.empty() || title.empty()) return;
    const AppConfigSettings* settings = AppConfig::settings ? &*AppConfig::settings : nullptr;
    // Load requests are dropped, from the analytics too, unless the settings are there and turn
    // them on.
    if (_event_type == EVENT_REQUEST && !(settings && settings->ad_requests_tracker_enabled)) return;
    // Counted before the address is built, so that ad_count includes this show: the first
    // interstitial of a run sends 1, not 0.
    UpdateSessionAdStats(_event_type, _ad_type);
    AnalyticsHelper::TrackAdImpressions(title, _event_type, _location, _ad_type, _impression_data);

    using platform::UrlEscape;
    std::string url = (settings ? settings->ad_tracker_link : std::string()) + "?action=" + UrlEscape(_event_type) +
                      "&ad_network=" + UrlEscape(title) + "&ad_type=" + UrlEscape(_ad_type);
    if (_event_type == EVENT_SHOW) {
        // Types outside the session totals send 0 rather than a count that they did not change.
        const bool counted = _ad_type == AdData::TYPE_VIDEO || _ad_type == AdData::TYPE_INTERSTITIAL_VIDEO ||
                             _ad_type == AdData::TYPE_INTERSTITIAL;
        url += "&ad_count=" + std::to_string(counted ? AdServices::total_shown : 0);
    }
    if (_event_type == EVENT_SHOW || _event_type == EVENT_CLICK || _event_type == EVENT_FINISHED)
        AnalyticsHelper::AppendAdSourceParameterToURL(url, _impression_data);
    if (_location) {
        url += "&ad_id=" + std::to_string(_location->ad_id) +
               "&ad_key=" + UrlEscape(_location->ad ? _location->ad->key : std::string()) +
               "&ad_location=" + UrlEscape(_location->keyword.keyword()) +
               "&ad_campaign_id=" + std::to_string(_location->campaign_id);
    }
    StatsTracker::CallUrl(url);
}

}  // namespace Plumora
