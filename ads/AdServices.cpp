/*
 * Runs the game's ads as one state machine stepped by Update: wait for the configuration and any
 * privacy answers, preload slots, show one ad, then give its outcome to the caller. ShowAd picks a
 * loaded slot and passes it to that slot's adapter; Update watches the adapter's state and, when
 * the show is over, FinishShow calls the stored callback. That callback may start the next show,
 * so the state and the active adapter are settled before it runs. WaitForPrivacySettings, when
 * used, has to come before Init, which moves the state on.
 */
#include "ads/AdServices.h"

#include <exception>
#include <string>
#include <utility>

#include "ads/AdData.h"
#include "ads/AdService.h"
#include "ads/console/ContentAds.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/WallClock.h"
#include "foundation/common/KitSettings.h"
#include "foundation/common/TimeUtils.h"
#include "foundation/save/SavedData.h"
#include "foundation/save/SavedDataReader.h"
#include "kit/config/AppConfig.h"
#include "kit/analytics/BrenvoltWrapper.h"
#include "platform/Log.h"

namespace Plumora {
namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

bool ConfigLoaded() { return AppConfig::state.load() == AppConfig::STATE_LOADED; }

const AppConfigSettings* Settings() { return AppConfig::settings ? &*AppConfig::settings : nullptr; }

std::string LogObject(const AdService& service) {
    return BrenvoltWrapper::GetAdNetworkObjectByServiceID(service.service_id);
}

}  // namespace

engine::IRandom& AdServices::Random() {
    if (!random_) random_ = engine::Random::CreateFresh();
    return *random_;
}

bool AdServices::TestAdsEnabled() { return test_ads_requested || KitSettings::Current().test_ads; }

void AdServices::Init() {
    // The forced-ad checks ask for a value below 0, so a start at 0 opens them after the first
    // Update that takes any time.
    forced_ads_timeout = 0;
    forced_location_branch_end_timeout = 0;
    next_ad_delay = 90;
    forced_location_delay = 600;
    ReadPrivacySettings();
    // An earlier WaitForPrivacySettings keeps its state, and Update then holds the configuration
    // back until the privacy answers are in.
    if (state != STATE_WAITING_FOR_PRIVACY_SETTINGS) state = STATE_LOADING_CONFIG;
}

// A key that was not saved leaves its field as it is, so the start values hold on a first run.
void AdServices::ReadPrivacySettings() {
    if (SavedData::HasKey(AGE_OVER_KIDS_PROTECTION_LIMIT_KEY))
        age_over_kids_protection_limit = SavedDataReader::GetInt(AGE_OVER_KIDS_PROTECTION_LIMIT_KEY, 0) > 0;
    if (SavedData::HasKey(DATA_COLLECTION_CONSENT_KEY))
        consent_to_collect_data = SavedDataReader::GetInt(DATA_COLLECTION_CONSENT_KEY, 0) > 0;
    if (SavedData::HasKey(USER_AGE_KEY)) user_age = SavedDataReader::GetInt(USER_AGE_KEY, 1);
    if (SavedData::HasKey(PRIVACY_SETTINGS_COLLECTED_KEY))
        is_privacy_settings_collected = SavedDataReader::GetInt(PRIVACY_SETTINGS_COLLECTED_KEY, 0) > 0;
}

// The order matters: adapters step before the switch below, so a show they end is finished in the
// same call and its callback does not wait for the next one.
void AdServices::Update() {
    const double dt = Utils::TimeUtils::capped_unscaled_delta_time();
    forced_ads_timeout -= dt;
    forced_location_branch_end_timeout -= dt;
    HandleAudio();

    if (state == STATE_WAITING_FOR_PRIVACY_SETTINGS || state == STATE_ENABLED || state == STATE_SHOWING_AD) {
        // A copy: an adapter's step may end a show whose callback starts another.
        const auto services = ad_services;
        for (const auto& service : services) {
            // Caught per adapter, so that one that throws does not keep the rest from their step.
            try {
                service->Update();
            } catch (const std::exception& error) {
                platform::Log::Error("AdServices.Update: " + service->title + ": " + error.what());
            }
        }
    }

    if (state == STATE_SHOWING_AD) {
        // 0 means the watchdog is not armed yet. The first frame of a show only arms it, and the
        // countdown starts with the next frame.
        if (adShowingStateTimer <= 0) {
            adShowingStateTimer = SHOWING_STATE_WATCHDOG;
        } else {
            adShowingStateTimer -= static_cast<float>(dt);
            if (adShowingStateTimer <= 0) {
                // The adapter never reported the end: the caller still gets its one answer, so
                // that touches come back and a reward is never left hanging.
                platform::Log::Warning("AdServices: the show did not end within 60 s; ending it");
                // Settled before the callback, as in FinishShow, so that the callback finds an
                // enabled facade. The late adapter's own outcome is not asked for; the caller gets
                // false.
                state = STATE_ENABLED;
                active_service.reset();
                ad_completed = false;
                ResetForcedAdTimeout();
                CallPendingCallback(false);
            }
        }
    } else {
        adShowingStateTimer = 0;
    }

    switch (state) {
        case STATE_DISABLED:
            if (m_onAdFinishedCallback) CallPendingCallback(ad_completed);
            break;
        case STATE_LOADING_CONFIG:
            if (ConfigLoaded()) ReadAppConfig();
            break;
        case STATE_WAITING_FOR_PRIVACY_SETTINGS:
            if (ConfigLoaded() && is_privacy_settings_collected && !is_privacy_init_locked) ReadAppConfig();
            break;
        case STATE_ENABLED:
            PreloadAds(dt);
            break;
        case STATE_SHOWING_AD:
            // An adapter signals the end only by leaving STATE_SHOWING_AD; a lost adapter counts
            // as an end too.
            if (!active_service || active_service->state != AdService::STATE_SHOWING_AD) FinishShow();
            break;
        default:
            break;
    }
    // Sound comes back in the frame the show ends.
    HandleAudio();
}

// Reads the outcome and writes the log entry while the adapter is still known, then frees the
// facade, and answers the caller last. Without an adapter the outcome is false.
void AdServices::FinishShow() {
    ad_completed = active_service ? active_service->ad_completed : false;
    ResetForcedAdTimeout();
    if (active_service) {
        const double seconds = engine::WallClock::Current()->UtcNowUnixSeconds() - start_show_ad;
        BrenvoltWrapper::Log(BrenvoltWrapper::LOG_CATEGORY_ADS, LogObject(*active_service),
                             BrenvoltWrapper::LOG_TYPE_AD_SHOWN, std::string("completed ") + TrueFalse(ad_completed),
                             seconds);
    }
    active_service.reset();
    state = STATE_ENABLED;
    CallPendingCallback(ad_completed);
}

void AdServices::CallPendingCallback(bool completed) {
    if (!m_onAdFinishedCallback) return;
    // Cleared first, so that the callback may start the next show.
    OnAdFinished callback = std::move(m_onAdFinishedCallback);
    // A moved-from std::function may still hold something, so it is emptied by hand; otherwise the
    // same caller could be answered twice.
    m_onAdFinishedCallback = nullptr;
    try {
        callback(completed);
    } catch (const std::exception& error) {
        platform::Log::Error(std::string("AdServices: the completion callback failed: ") + error.what());
    }
}

void AdServices::PreloadAds(double dt) {
    const AdPreferences* preferences = ad_load_preferences ? &*ad_load_preferences : nullptr;
    for (size_t i = 0; i < unique_ads.size(); ++i) {
        const std::shared_ptr<AdData> slot = unique_ads[i];
        // Runs down in every state. For a loading slot this is the load time-out, for an empty one
        // the back-off wait. A loaded slot past 0 goes on to LoadAd each time, and the adapter has
        // to see that no load is needed.
        slot->preload_timeout -= dt;
        if (slot->preload_timeout > 0) continue;
        if (slot->state == AdData::STATE_LOADING) {
            // The load time-out ran out without an answer.
            slot->SetEmpty();
            continue;
        }
        // With a limit of 3, three failures in a row on a new slot bring attempt to 3, and the
        // slot is passed over. One with no adapter is passed over too.
        if (!slot->CanLoadAd() || !slot->ad_service) continue;
        AdService& service = *slot->ad_service;
        try {
            service.LoadAd(*slot, preferences);
        } catch (const std::exception& error) {
            BrenvoltWrapper::LogError(BrenvoltWrapper::LOG_CATEGORY_ADS, LogObject(service),
                                      BrenvoltWrapper::LOG_TYPE_ADS_FAILED_LOAD, error.what());
            platform::Log::Error("Failed to load ad from ad service ID: " + service.title + " with error: " + error.what());
        }
    }
}

void AdServices::HandleAudio() {
    const bool showing = active_service && active_service->state == AdService::STATE_SHOWING_AD;
    // Sets the volume outright to 0 or 1, so a listener volume set elsewhere lasts only until the
    // next call.
    engine::AudioListener::SetVolume(showing ? 0.0f : 1.0f);
}

bool AdServices::TypeAllowed(const std::string& type) {
    const AppConfigSettings* settings = Settings();
    if (!settings) return true;
    if (type == AdData::TYPE_INTERSTITIAL || type == AdData::TYPE_INTERSTITIAL_VIDEO || type == AdData::TYPE_STATIC)
        return settings->interstitial_ads_enabled;
    if (type == AdData::TYPE_VIDEO) return settings->rewarded_ads_enabled;
    return true;
}

bool AdServices::IsReady(const AdLocation& location) {
    const AdData* slot = location.ad.get();
    return slot && slot->state == AdData::STATE_LOADED && slot->ad_service &&
           slot->ad_service->state == AdService::STATE_ENABLED;
}

// KEYWORD_BRANCH_END has to wait for both timers. With the delays from Init, the other forced
// locations reopen just over 90 s after a show ends, but this one not until just over 600 s after
// its own last show began.
bool AdServices::CanShowForcedAd(const std::string& _location) {
    const AdLocationKeyword keyword(_location);
    if (!AdLocation::IsLocationForced(keyword)) return false;
    if (keyword == AdLocation::KEYWORD_BRANCH_END)
        return forced_location_branch_end_timeout < 0 && forced_ads_timeout < 0;
    return forced_ads_timeout < 0;
}

bool AdServices::CanShowAd(const AdLocationKeyword& _location) {
    if (state != STATE_ENABLED) return false;
    const bool forced = AdLocation::IsLocationForced(_location);
    if (forced && !CanShowForcedAd(_location.keyword())) return false;
    if (AppConfig::bundle_id_postfix == AppConfig::BUNDLE_ID_POSTFIX_FULL && !AdLocation::IsLocationSoft(_location))
        return false;
    for (const auto& location : ad_locations) {
        if (!location->ad || !TypeAllowed(location->ad->type)) continue;
        if (location->keyword == _location && IsReady(*location))
            return forced ? CanShowForcedAd(_location.keyword()) : true;
    }
    return false;
}

// Returns the order in which ShowAd tries the ready placements: sorted by priority, then one drawn
// by fill_rate moves to the front, and a network from ad_priorities may take that place from it.
std::vector<std::shared_ptr<AdLocation>> AdServices::SelectLocations(const std::string& _location_keyword) {
    const AdLocationKeyword keyword(_location_keyword);
    std::vector<std::shared_ptr<AdLocation>> candidates;
    for (const auto& location : ad_locations) {
        // The same type switches as CanShowAd, so that a switched-off type never shows.
        if (location->keyword == keyword && IsReady(*location) && TypeAllowed(location->ad->type))
            candidates.push_back(location);
    }
    // With no choice to make, no number is drawn and no entry of ad_priorities is used up.
    if (candidates.size() <= 1) return candidates;

    // Stable exchange sort by priority: equal priorities keep configuration order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < candidates.size(); ++i) {
            // Strictly less, because swapping equal priorities would keep the loop going for ever.
            if (candidates[i + 1]->priority < candidates[i]->priority) {
                std::swap(candidates[i], candidates[i + 1]);
                swapped = true;
            }
        }
    }

    double sum = 0;
    for (const auto& candidate : candidates) sum += candidate->fill_rate;
    const int draw = Random().Range(0, 65535);
    // The draw stays below 65536, so the threshold stays below a positive sum and some candidate
    // reaches it. With weights 70 and 30, a draw of 16384 gives 25 and keeps the first; 49152
    // gives 75, which 70 misses and 100 reaches, so the second moves to the front.
    const double threshold = sum * draw / 65536.0;
    double total = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        total += candidates[i]->fill_rate;
        if (total >= threshold) {
            // A swap, not a shift: with A, B, C and C drawn, the order becomes C, B, A.
            if (i != 0) std::swap(candidates[0], candidates[i]);
            break;
        }
    }

    auto order = ad_priorities.find(candidates[0]->ad->type);
    if (order != ad_priorities.end()) {
        std::vector<std::int32_t>& ids = order->second;
        bool found = false;
        for (size_t n = 0; n < ids.size() && !found; ++n) {
            for (size_t i = 0; i < candidates.size(); ++i) {
                if (candidates[i]->ad->ad_network_id != ids[n]) continue;
                // An id is used up by one selection. With ids 7 and 5 and candidates from networks
                // 5 and 6, 7 has no match and stays, while 5 is removed and its candidate goes
                // first.
                ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(n));
                if (i != 0) std::swap(candidates[0], candidates[i]);
                found = true;
                break;
            }
        }
    }
    return candidates;
}

bool AdServices::ShowAd(const AdLocationKeyword& _location, OnAdFinished _onAdFinishedCallback) {
    if (state != STATE_ENABLED || !CanShowAd(_location)) return false;
    const auto candidates = SelectLocations(_location.keyword());
    for (const auto& candidate : candidates) {
        AdData& slot = *candidate->ad;
        // Placements can share a slot, so it is pointed at this one before the adapter copies the
        // location for its own records.
        slot.ad_location = candidate.get();
        AdService& service = *slot.ad_service;
        bool shown = false;
        try {
            shown = service.ShowAd(slot);
        } catch (const std::exception& error) {
            BrenvoltWrapper::LogError(BrenvoltWrapper::LOG_CATEGORY_ADS, LogObject(service),
                                      BrenvoltWrapper::LOG_TYPE_ADS_FAILED_SHOW, error.what());
            platform::Log::Error("Failed to show ad from ad service ID: " + service.title + " with error: " + error.what());
            continue;
        }
        // A refusal, like an exception above, moves on to the next candidate. The callback is kept
        // only for a show that started, so after a false return it is not called.
        if (!shown) continue;
        start_show_ad = engine::WallClock::Current()->UtcNowUnixSeconds();
        platform::Log::Info("AdServices.ShowAd, service: " + std::to_string(service.service_id) +
                            ", no_comp: " + TrueFalse(age_over_kids_protection_limit) +
                            ", data: " + TrueFalse(consent_to_collect_data));
        // Needs the adapter to be owned by a shared_ptr, and keeps it alive during the show. The
        // adapter must be in STATE_SHOWING_AD by the next Update, or that call ends the show.
        active_service = service.shared_from_this();
        if (_location == AdLocation::KEYWORD_BRANCH_END) ResetForcedLocationBranchEndTimeout();
        m_onAdFinishedCallback = std::move(_onAdFinishedCallback);
        state = STATE_SHOWING_AD;
        adShowingStateTimer = 0;
        HandleAudio();
        return true;
    }
    return false;
}

bool AdServices::RewardedAdsEnabled() {
    const AppConfigSettings* settings = Settings();
    return (!settings || settings->rewarded_ads_enabled) && state != STATE_DISABLED;
}

void AdServices::HidePanelAd(bool show_animation) {
    if (ad_locations.empty()) return;
    for (const auto& service : ad_services) service->HidePanelAd(show_animation);
}

void AdServices::HideBannerAd() {
    if (ad_locations.empty()) return;
    for (const auto& service : ad_services) service->HideBannerAd();
}

// Only lengthens the wait: with a delay of 90, 30 s left becomes 90, and 120 s left stays.
void AdServices::ResetForcedAdTimeout() {
    if (forced_ads_timeout < next_ad_delay) forced_ads_timeout = next_ad_delay;
}

void AdServices::ResetForcedLocationBranchEndTimeout() {
    if (forced_location_branch_end_timeout < forced_location_delay)
        forced_location_branch_end_timeout = forced_location_delay;
}

std::string AdServices::GetAdsLog() {
    return GetAdsLogForLocation(AdLocation::KEYWORD_BETWEEN_SCENES.keyword()) +
           GetAdsLogForLocation(AdLocation::KEYWORD_MOVIE_THEATER.keyword());
}

std::string AdServices::GetAdsLogForLocation(const std::string& location) {
    std::string text;
    for (const auto& entry : ad_locations) {
        if (entry->keyword.keyword() != location || !entry->ad || !entry->ad->ad_service) continue;
        const AdData& slot = *entry->ad;
        const char* mark = slot.state == AdData::STATE_LOADING  ? "?"
                           : slot.state == AdData::STATE_LOADED ? "<color=green>+</color>"
                                                                : "<color=red>-</color>";
        text += location + ": " + slot.ad_service->title + " " + slot.type + " (<b>" + mark + "</b>)\n";
    }
    return text;
}

void AdServices::WaitForPrivacySettings(bool _lock_privacy_init) {
    if (ad_services_initialized || state != STATE_DISABLED) {
        platform::Log::Info("AdServices.WaitForPrivacySettings: Failed to initialize.");
        return;
    }
    is_privacy_init_locked = _lock_privacy_init;
    allow_to_change_privacy_settings = true;
    state = STATE_WAITING_FOR_PRIVACY_SETTINGS;
    platform::Log::Info("AdServices.WaitForPrivacySettings: Initialized successfully!");
}

void AdServices::SetAgeOverKidsProtectionLimit(bool value) {
    if (!allow_to_change_privacy_settings) return;
    const AppConfigSettings* settings = Settings();
    // Both override flags are needed to hold the present value for this run. The player's answer
    // is saved either way, and ReadPrivacySettings picks it up at the next Init.
    if (!(settings && settings->override_privacy_comp && settings->override_age_settings))
        age_over_kids_protection_limit = value;
    SavedData::SetInt(AGE_OVER_KIDS_PROTECTION_LIMIT_KEY, value ? 1 : 0);
}

void AdServices::SetDataCollectionConsent(bool value) {
    if (!allow_to_change_privacy_settings) return;
    const AppConfigSettings* settings = Settings();
    if (!(settings && settings->override_privacy_comp && settings->override_data_settings))
        consent_to_collect_data = value;
    SavedData::SetInt(DATA_COLLECTION_CONSENT_KEY, value ? 1 : 0);
    Utils::Debug::Console::ContentAds::RefreshInfo();
}

void AdServices::SetUserAge(int age) {
    if (!allow_to_change_privacy_settings) return;
    const AppConfigSettings* settings = Settings();
    if (!(settings && settings->override_privacy_comp && settings->override_age_settings)) user_age = age;
    SavedData::SetInt(USER_AGE_KEY, age);
    Utils::Debug::Console::ContentAds::RefreshInfo();
}

// Call it after the setters: from here on Update may leave the waiting state and read the
// configuration.
void AdServices::PrivacySettingsCollected() {
    if (!allow_to_change_privacy_settings) return;
    is_privacy_settings_collected = true;
    SavedData::SetInt(PRIVACY_SETTINGS_COLLECTED_KEY, 1);
}

void AdServices::OnApllicationPause(bool _paused) {
    for (const auto& service : ad_services) service->OnApplicationPause(_paused);
    // A pause during a show is only logged here; the show stays open for the adapter or the
    // watchdog to end.
    if (_paused && active_service && active_service->state == AdService::STATE_SHOWING_AD)
        BrenvoltWrapper::Log(BrenvoltWrapper::LOG_CATEGORY_ADS, LogObject(*active_service),
                             BrenvoltWrapper::LOG_TYPE_AD_QUIT, "none", 0);
}

void AdServices::ResetForTests() {
    state = STATE_DISABLED;
    unique_ads.clear();
    ad_locations.clear();
    retired_unique_ads.clear();
    retired_ad_locations.clear();
    // Adapters hold their slots by shared_ptr, so one still held elsewhere would keep its old
    // slots alive.
    for (const auto& service : ad_services) service->ads.clear();
    ad_services.clear();
    ad_priorities.clear();
    ad_load_preferences.reset();
    active_service.reset();
    forced_ads_timeout = 0;
    forced_location_branch_end_timeout = 0;
    next_ad_delay = 90;
    forced_location_delay = 600;
    ad_completed = false;
    interstitials_shown = 0;
    interstitial_videos_shown = 0;
    rewarded_videos_shown = 0;
    total_shown = 0;
    age_over_kids_protection_limit = false;
    consent_to_collect_data = false;
    user_age = 1;
    ad_services_initialized = false;
    allow_to_change_privacy_settings = false;
    is_privacy_settings_collected = false;
    is_privacy_init_locked = false;
    adShowingStateTimer = 0;
    start_show_ad = 0;
    panel_offset = AdOffset::GetDefault();
    m_onAdFinishedCallback = nullptr;
    test_ads_requested = false;
    random_.reset();
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&AdServices::ResetForTests), true);

}  // namespace Plumora
