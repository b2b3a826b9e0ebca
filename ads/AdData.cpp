/*
 * Moves an ad slot between empty, loading and loaded, and works out how long to wait before the
 * next try. The transitions also set the wait and the failure count that the facade's preload pass
 * reads, so change the state through these methods rather than by writing the field.
 */
#include "ads/AdData.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "ads/AdService.h"
#include "engine/core/Time.h"
#include "kit/analytics/BrenvoltWrapper.h"

namespace Plumora {

AdData::AdData(std::int32_t _ad_network_id, std::string _key, std::string _key_no_comp, std::string _type,
               AdLocation* _ad_location)
    : ad_network_id(_ad_network_id),
      ad_location(_ad_location),
      key(std::move(_key)),
      key_no_comp(std::move(_key_no_comp)),
      type(std::move(_type)) {}

void AdData::SetAdService(AdService* service) {
    ad_service = service;
    SetMaxAttempts();
}

void AdData::SetMaxAttempts() {
    if (!ad_service) return;
    // A type with no branch here, such as TYPE_STATIC, keeps its present limit, at first -1.
    if (type == TYPE_INTERSTITIAL) max_attempts = ad_service->max_interstitial_attempts;
    else if (type == TYPE_INTERSTITIAL_VIDEO) max_attempts = ad_service->max_interstitial_video_attempts;
    else if (type == TYPE_VIDEO) max_attempts = ad_service->max_rewarded_video_attempts;
    else if (type == TYPE_PANEL) max_attempts = ad_service->max_panel_attempts;
    else if (type == TYPE_BANNER) max_attempts = ad_service->max_banner_attempts;
}

void AdData::SetStartedLoading() {
    start_load_time = engine::Time::unscaledTime();
    state = STATE_LOADING;
    preload_timeout = LOAD_TIMEOUT;
}

void AdData::SetLoaded() {
    BrenvoltWrapper::Log(BrenvoltWrapper::LOG_CATEGORY_ADS, BrenvoltWrapper::GetAdNetworkObjectByServiceID(ad_network_id),
                         BrenvoltWrapper::LOG_TYPE_AD_LOADED, type, engine::Time::unscaledTime() - start_load_time);
    state = STATE_LOADED;
    // The next SetEmpty brings this to 0 and a wait of 0 s, so an ad that was used up can reload
    // at once and is not counted as a failure.
    attempt = -1;
}

void AdData::SetEmpty() {
    state = STATE_EMPTY;
    if (attempt < std::numeric_limits<std::int32_t>::max()) attempt += 1;
    preload_timeout = GetTimeoutLenght(attempt);
}

// The largest shift gives 3 shifted by 29, or 1610612736, which still fits 32 bits. Four failures
// give 3 shifted by 3, or 24 s.
std::int32_t AdData::GetTimeoutLenght(std::int32_t _iteration) {
    if (_iteration <= 0) return 0;
    // Capped, so that a slot without an attempt limit never overflows its wait.
    const long long wait = static_cast<long long>(DEFAULT_TIMEOUT_LENGHT) << std::min(_iteration - 1, 29);
    return static_cast<std::int32_t>(std::min<long long>(wait, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace Plumora
