#include "ads/AdServices.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "foundation/save/SavedData.h"
#include "kit/AppConfig.h"
#include "kit/SavedDataReader.h"
#include "kit/TimeUtils.h"
#include "platform/Log.h"

namespace Plumora {
namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

bool ConfigLoaded() { return AppConfig::state.load() == AppConfig::STATE_LOADED; }

}  // namespace

void AdServices::Init() {
    forced_ads_timeout = 0;
    forced_location_branch_end_timeout = 0;
    next_ad_delay = 90;
    forced_location_delay = 600;
    ReadPrivacySettings();
    if (state != STATE_WAITING_FOR_PRIVACY_SETTINGS) state = STATE_LOADING_CONFIG;
}

void AdServices::ReadPrivacySettings() {
    if (SavedData::HasKey(AGE_OVER_KIDS_PROTECTION_LIMIT_KEY))
        age_over_kids_protection_limit = SavedDataReader::GetInt(AGE_OVER_KIDS_PROTECTION_LIMIT_KEY, 0) > 0;
    if (SavedData::HasKey(DATA_COLLECTION_CONSENT_KEY))
        consent_to_collect_data = SavedDataReader::GetInt(DATA_COLLECTION_CONSENT_KEY, 0) > 0;
    if (SavedData::HasKey(USER_AGE_KEY)) user_age = SavedDataReader::GetInt(USER_AGE_KEY, 1);
    if (SavedData::HasKey(PRIVACY_SETTINGS_COLLECTED_KEY))
        is_privacy_settings_collected = SavedDataReader::GetInt(PRIVACY_SETTINGS_COLLECTED_KEY, 0) > 0;
}

void AdServices::ReadAppConfig() {
    ad_services_initialized = true;
    const AppConfigSettings* settings = AppConfig::settings ? &*AppConfig::settings : nullptr;
    if (settings && settings->override_privacy_comp) {
        if (settings->override_age_settings) {
            age_over_kids_protection_limit = false;
            user_age = 1;
        }
        if (settings->override_data_settings) consent_to_collect_data = false;
    }
    // Consent never stands for a player under the age limit.
    if (!age_over_kids_protection_limit && consent_to_collect_data) consent_to_collect_data = false;
    platform::Log::Info(std::string("Initializing AdServices with age over ") + TrueFalse(age_over_kids_protection_limit) +
                        ", age " + std::to_string(user_age) + ", data " + TrueFalse(consent_to_collect_data));
    if (!settings || !settings->ads_enabled) {
        state = STATE_DISABLED;
        return;
    }
    forced_ads_timeout = settings->first_ad_delay;
    next_ad_delay = settings->next_ad_delay;
    forced_location_delay = settings->forced_video_ad_interval;
    forced_location_branch_end_timeout = settings->forced_video_ad_interval;
    // No network adapter exists in this build, so there is nothing that could show an ad.
    state = STATE_DISABLED;
}

void AdServices::Update() {
    double dt = Utils::TimeUtils::capped_unscaled_delta_time();
    forced_ads_timeout -= dt;
    forced_location_branch_end_timeout -= dt;
    HandleAudio();
    switch (state) {
        case STATE_DISABLED:
            if (m_onAdFinishedCallback) {
                OnAdFinished callback = std::move(m_onAdFinishedCallback);
                m_onAdFinishedCallback = nullptr;
                callback(ad_completed);
            }
            break;
        case STATE_LOADING_CONFIG:
            if (ConfigLoaded()) ReadAppConfig();
            break;
        case STATE_WAITING_FOR_PRIVACY_SETTINGS:
            if (ConfigLoaded() && is_privacy_settings_collected && !is_privacy_init_locked) ReadAppConfig();
            break;
        default:
            break;
    }
}

void AdServices::HandleAudio() {
    // No network adapter exists in this build, so none is ever showing.
    engine::AudioListener::SetVolume(1.0f);
}

bool AdServices::CanShowAd(const AdLocationKeyword&) {
    // A location is ready only through a loaded placement of an enabled network adapter, and this
    // build has no adapters.
    return false;
}

bool AdServices::ShowAd(const AdLocationKeyword&, OnAdFinished) {
    // Nothing can be ready (see CanShowAd), so no ad starts and the callback is never called.
    return false;
}

void AdServices::HidePanelAd(bool) {
    // No ad location is configured in this build, so no adapter has a panel to hide.
}

void AdServices::OnApllicationPause(bool) {
    // The flag is for the network adapters, and this build has none.
}

void AdServices::ResetForTests() {
    state = STATE_DISABLED;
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
    m_onAdFinishedCallback = nullptr;
}

}  // namespace Plumora
