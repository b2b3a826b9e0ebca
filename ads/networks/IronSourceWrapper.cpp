/*
 * Connects the game's ad slots to the IronSource mediation SDK: it configures and starts the SDK,
 * turns load and show requests into SDK calls, and turns callbacks into slot states, completion
 * results and tracking events. SetData must supply the key before Init, and Init must get as far
 * as storing sdk_ before an ad can load or show. An interstitial finishes in its close callback,
 * but a rewarded video is settled later by Update, which therefore has to keep running. The
 * impression callback and a delayed fallback in Update share show tracking through
 * impression_success_event_called.
 */
#include "ads/networks/IronSourceWrapper.h"

#include <cmath>
#include <exception>

#include "ads/AdLocation.h"
#include "ads/AdServiceRegistry.h"
#include "ads/AdServices.h"
#include "debug/SDKDebug.h"
#include "engine/core/Time.h"
#include "foundation/save/SavedData.h"
#include "kit/config/AppConfigAdNetwork.h"
#include "kit/analytics/SingularWrapper.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/Log.h"

namespace Plumora {
namespace {

using Utils::Debug::SDKDebug;

// Built during static initialisation, so the wrapper can be created by name. The factory uses
// make_shared because Init later needs a shared owner to hand to the SDK as listener.
const AdServiceRegistry::Registrar registrar("Plumora.IronSourceWrapper",
                                             [] { return std::make_shared<IronSourceWrapper>(); });

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

IronSourceWrapper::IronSourceWrapper() { service_id = SERVICE_IRONSOURCE; }

void IronSourceWrapper::Log(const std::string& message) const {
    SDKDebug::Log(SDKDebug::ServiceName::IronSourceMediation, message);
}

void IronSourceWrapper::Track(const std::string& event, const std::string& type) {
    TrackEvent(event, location_showing, type, nullptr);
}

void IronSourceWrapper::SetData(const AppConfigAdNetwork& _data) {
    AdService::SetData(_data);
    // The age flag is read here, once. If it changes afterwards, APP_KEY keeps the earlier choice
    // until SetData is called again.
    APP_KEY = AdServices::age_over_kids_protection_limit ? _data.settings.key1_no_comp : _data.settings.key1;
}

void IronSourceWrapper::OnApplicationPause(bool isPaused) {
    if (sdk_) sdk_->OnApplicationPause(isPaused);
}

void IronSourceWrapper::Init() {
    SDKDebug::InitDebugService(SDKDebug::ServiceName::IronSourceMediation);
    // Both early returns leave sdk_ null and the state not enabled by this method. The other
    // methods test sdk_ and so do nothing with the SDK.
    if (APP_KEY.empty()) return;
    std::shared_ptr<platform::IIronSourceSdk> sdk = platform::IronSourceSdk::Current();
    if (!sdk->IsAvailable()) {
        platform::Log::Info("IronSource Mediation: no SDK on this platform; the network stays off");
        return;
    }
    sdk_ = sdk;
    const bool over = AdServices::age_over_kids_protection_limit;
    const bool consent = AdServices::consent_to_collect_data;
    // The metadata below asks whether the user is a child, hence the inversion: over the limit
    // gives "false".
    const char* child = over ? "false" : "true";
    // Consent counts only together with age. A user under the limit is reported as not consenting
    // even when consent_to_collect_data is true. The privacy values are all set before sdk_->Init,
    // so the SDK starts with them in place.
    sdk_->SetConsent(over && consent);
    sdk_->SetMetaData("do_not_sell", "true");
    sdk_->SetMetaData("is_child_directed", child);
    // The condition groups as (over && consent). Only an over-limit user who consents gets
    // "false"; the other three combinations opt out of the device id.
    sdk_->SetMetaData("is_deviceid_optout", over && consent ? "false" : "true");
    for (const char* key : {"AdColony_COPPA", "AppLovin_AgeRestrictedUser", "AdMob_TFCD", "AdMob_TFUA", "Vungle_coppa",
                            "InMobi_AgeRestricted", "Chartboost_Coppa", "META_Mixed_Audience"})
        sdk_->SetMetaData(key, child);
    // This key takes "0" and "1" rather than "false" and "true", so it cannot join the loop above.
    sdk_->SetMetaData("Pangle_COPPA", over ? "0" : "1");
    sdk_->SetMetaData("UnityAds_coppa", child);

    std::weak_ptr<AdService> self = weak_from_this();
    // lock() gives null when no shared_ptr owns this object, and then no listener is set.
    // Registering before sdk_->Init means callbacks raised during startup already have a receiver.
    if (auto owner = self.lock()) sdk_->SetListener(std::dynamic_pointer_cast<IronSourceWrapper>(owner));
    sdk_->SetSegment(static_cast<std::int64_t>(SavedData::first_launch_timestamp),
                     {{"newUser", SavedData::first_run ? "1" : "0"}});
    sdk_->Init(APP_KEY);
    sdk_->ValidateIntegration();
    Log("IronSource Mediation: Initialized with app key: " + APP_KEY);
    // Reached only after every startup call has returned, so the wrapper is not marked enabled
    // while the SDK is half configured.
    state = STATE_ENABLED;
}

// Returns true when a load has started or the ad is already there, not only when it is loaded. The
// outcome of a started load comes through the callbacks. Exceptions derived from std::exception
// are logged and become false.
bool IronSourceWrapper::LoadAd(AdData& _ad, const AdPreferences* _ad_load_preferences) {
    // Without a started SDK nothing can load.
    if (_ad.state != AdData::STATE_EMPTY || !sdk_) return false;
    try {
        if (_ad.type == AdData::TYPE_INTERSTITIAL) {
            Log("IronSource Mediation: Load interstitial ad");
            sdk_->LoadInterstitial();
            _ad.SetStartedLoading();
            return true;
        }
        if (_ad.type == AdData::TYPE_VIDEO) {
            // A video the SDK already holds is marked loaded at once, with no new request and so
            // no load callback to wait for.
            if (sdk_->IsRewardedVideoAvailable()) {
                _ad.SetLoaded();
                return true;
            }
            Log("IronSource Mediation: Load video ad");
            sdk_->LoadRewardedVideo();
            _ad.SetStartedLoading();
            return true;
        }
        if (_ad.type == AdData::TYPE_BANNER && _ad_load_preferences) {
            Log("IronSource Mediation: Load banner ad");
            int position = 0;
            // A position other than TOP or BOTTOM returns with the slot still empty, so the load
            // can be asked for again, whereas an unknown size below marks the slot as failed.
            switch (_ad_load_preferences->banner_position) {
                case AdPreferences::BannerPosition::TOP: position = 1; break;
                case AdPreferences::BannerPosition::BOTTOM: position = 2; break;
                default: return false;
            }
            platform::IronSourceBannerSize size;
            switch (_ad_load_preferences->banner_size) {
                case AdPreferences::BannerSize::SMALL: size = platform::IronSourceBannerSize::Banner; break;
                case AdPreferences::BannerSize::LARGE: size = platform::IronSourceBannerSize::Large; break;
                case AdPreferences::BannerSize::SMART: size = platform::IronSourceBannerSize::Smart; break;
                default: _ad.SetFailedToLoad(); return false;
            }
            sdk_->LoadBanner(size, position);
            // Hides the banner straight after asking for it, so that it does not appear until
            // ShowAd calls DisplayBanner.
            sdk_->HideBanner();
            _ad.SetStartedLoading();
            return true;
        }
        // Reached by unknown ad types and by a banner request that came without preferences.
        _ad.SetFailedToLoad();
        return false;
    } catch (const std::exception& error) {
        platform::Log::Error(std::string("IronSource LoadAd exception: ") + error.what());
        return false;
    }
}

void IronSourceWrapper::HideBannerAd() {
    Log("IronSource Mediation: Hide banner ad");
    if (sdk_) sdk_->HideBanner();
}

// True means the SDK was asked to show the ad, not that the user saw it. The base class runs
// first, even when there is no SDK.
bool IronSourceWrapper::ShowAd(AdData& _ad) {
    AdService::ShowAd(_ad);
    if (!sdk_) return false;
    const std::string placement = _ad.ad_location ? _ad.ad_location->keyword.keyword() : std::string();
    try {
        if (_ad.type == AdData::TYPE_INTERSTITIAL) {
            // The slot may say loaded while the SDK no longer has an ad. Marking it empty makes it
            // eligible for LoadAd again, which accepts only empty slots. The video branch does the
            // same.
            if (!sdk_->IsInterstitialReady()) {
                _ad.SetEmpty();
                return false;
            }
            last_shown_ad_type = AdData::TYPE_INTERSTITIAL;
            // Cleared before the show call, so that an impression reported during the call is not
            // wiped out afterwards.
            impression_success_event_called = false;
            Log("IronSource Mediation: Show interstitial ad");
            sdk_->ShowInterstitial(placement);
            state = STATE_SHOWING_AD;
            return true;
        }
        if (_ad.type == AdData::TYPE_VIDEO) {
            if (!sdk_->IsRewardedVideoAvailable()) {
                _ad.SetEmpty();
                return false;
            }
            last_shown_ad_type = AdData::TYPE_VIDEO;
            impression_success_event_called = false;
            Log("IronSource Mediation: Show video ad");
            sdk_->ShowRewardedVideo(placement);
            completed = false;
            state = STATE_SHOWING_AD;
            return true;
        }
        // Banners leave last_shown_ad_type and the service state alone, and the service does not
        // enter STATE_SHOWING_AD for them.
        if (_ad.type == AdData::TYPE_BANNER) {
            Log("IronSource Mediation: Show banner ad");
            sdk_->DisplayBanner();
            return true;
        }
        return false;
    } catch (const std::exception& error) {
        platform::Log::Error(std::string("IronSource ShowAd exception: ") + error.what());
        return false;
    }
}

void IronSourceWrapper::Update() {
    AdService::Update();
    UpdateDelayedShowTracking();
    if (!wait_for_reward) return;
    // Waits after closing because the reward callback may come later than the close. With a limit
    // of 2, for example, updates at counts 0, 1 and 2 wait and the fourth settles the ad as not
    // completed. If completed is already true, the next update settles it at once.
    if (!completed && iteration_count <= WAIT_ITERATION_LIMIT) {
        iteration_count += 1;
        return;
    }
    Log(std::string("IronSource Mediation: Event video ad gave reward in update: ") + TrueFalse(completed));
    // Cleared before the result is handed on, so one closed video is settled once.
    wait_for_reward = false;
    iteration_count = 0;
    AdCompleted(completed);
    state = STATE_ENABLED;
    Track(EVENT_FINISHED, AdData::TYPE_VIDEO);
    SetAdEmpty(nullptr, AdData::TYPE_VIDEO);
}

// A non-empty pendingShowType_ is what marks tracking as pending. A second call before the first
// is resolved replaces it.
void IronSourceWrapper::StartDelayedShowTracking(const std::string& type) {
    pendingShowType_ = type;
    pendingShowFramePassed_ = false;
    pendingShowStart_ = engine::Time::realtimeSinceStartup();
}

void IronSourceWrapper::UpdateDelayedShowTracking() {
    if (pendingShowType_.empty()) return;
    // One frame, then one second, for the impression data to come first.
    if (!pendingShowFramePassed_) {
        // The clock restarts here, so a long frame while the ad opens does not use up the delay.
        pendingShowFramePassed_ = true;
        pendingShowStart_ = engine::Time::realtimeSinceStartup();
        return;
    }
    if (engine::Time::realtimeSinceStartup() - pendingShowStart_ < SHOW_TRACKING_DELAY) return;
    const std::string type = std::move(pendingShowType_);
    // A moved-from string has an unspecified value, so it is cleared explicitly; otherwise the
    // pending mark could survive and the event be tracked again.
    pendingShowType_.clear();
    // The impression callback has already tracked EVENT_SHOW with its data, so a second one here
    // would count the ad twice.
    if (impression_success_event_called) return;
    Log("IronSource Mediation: tracking shown ad without additional impression data");
    Track(EVENT_SHOW, type);
}

void IronSourceWrapper::OnInterstitialAdReady() {
    Log("IronSource Mediation: Event interstitial ad loaded");
    SetAdLoaded(nullptr, AdData::TYPE_INTERSTITIAL);
    Track(EVENT_LOADED, AdData::TYPE_INTERSTITIAL);
}

void IronSourceWrapper::OnInterstitialAdLoadFailed(const std::string&) {
    Log("IronSource Mediation: Event failed to load interstitial ad ");
    SetAdFailedToLoad(nullptr, AdData::TYPE_INTERSTITIAL);
}

void IronSourceWrapper::OnInterstitialAdShowSucceeded() {
    Log("IronSource Mediation: Event interstitial ad shown successfully");
}

void IronSourceWrapper::OnInterstitialAdShowFailed(const std::string&) {
    Log("IronSource Mediation: Event failed to show interstitial ad");
    SetAdFailedToLoad(nullptr, AdData::TYPE_INTERSTITIAL);
    // Reports the attempt as not completed, since no close callback can be counted on for an ad
    // that did not open.
    AdCompleted(false);
}

void IronSourceWrapper::OnInterstitialAdClicked() {
    Log("IronSource Mediation: Event interstitial ad clicked");
    Track(EVENT_CLICK, AdData::TYPE_INTERSTITIAL);
}

void IronSourceWrapper::OnInterstitialAdOpened() {
    Log("IronSource Mediation: Event interstitial ad opened");
    StartDelayedShowTracking(AdData::TYPE_INTERSTITIAL);
}

void IronSourceWrapper::OnInterstitialAdClosed() {
    Log("IronSource Mediation: Event interstitial ad closed");
    // Closing an interstitial always counts as completion; unlike a video, it has no reward to
    // wait for.
    AdCompleted(true);
    state = STATE_ENABLED;
    Track(EVENT_FINISHED, AdData::TYPE_INTERSTITIAL);
    SetAdEmpty(nullptr, AdData::TYPE_INTERSTITIAL);
    // Uses the moment to bring the video slot in line with the SDK: if it is marked loaded but the
    // SDK has no video, it is emptied so that it can be loaded again.
    if (sdk_ && !sdk_->IsRewardedVideoAvailable() && GetAdState(nullptr, AdData::TYPE_VIDEO) == AdData::STATE_LOADED)
        SetAdEmpty(nullptr, AdData::TYPE_VIDEO);
}

void IronSourceWrapper::OnRewardedVideoAdOpened() {
    Log("IronSource Mediation: Event video ad opened");
    StartDelayedShowTracking(AdData::TYPE_VIDEO);
}

void IronSourceWrapper::OnRewardedVideoAdClosed() {
    Log("IronSource Mediation: Event video ad closed");
    iteration_count = 0;
    // Only starts the wait. Completion, the finished event and emptying the video slot are left to
    // Update, which knows whether the reward came.
    wait_for_reward = true;
    // The mirror of the check made when an interstitial closes: a stale loaded interstitial slot
    // is emptied.
    if (sdk_ && !sdk_->IsInterstitialReady() &&
        GetAdState(nullptr, AdData::TYPE_INTERSTITIAL) == AdData::STATE_LOADED)
        SetAdEmpty(nullptr, AdData::TYPE_INTERSTITIAL);
}

void IronSourceWrapper::OnRewardedVideoAdStarted() { Log("IronSource Mediation: Event video ad started"); }

void IronSourceWrapper::OnRewardedVideoAdEnded() { Log("IronSource Mediation: Event video ad ended"); }

void IronSourceWrapper::OnRewardedVideoAdRewarded() {
    Log("IronSource Mediation: Event video ad gave reward");
    // Just records the reward; Update reads it once the close has set wait_for_reward, so reward
    // and close may arrive in either order.
    completed = true;
}

void IronSourceWrapper::OnRewardedVideoAdShowFailed(const std::string&) {
    Log("IronSource Mediation: Event failed to show video ad");
    SetAdFailedToLoad(nullptr, AdData::TYPE_VIDEO);
    AdCompleted(false);
}

void IronSourceWrapper::OnRewardedVideoAdClicked() {
    Log("IronSource Mediation: Event video ad clicked");
    Track(EVENT_CLICK, AdData::TYPE_VIDEO);
}

void IronSourceWrapper::OnRewardedVideoAdReady() {
    Log("IronSource Mediation: Event video ad loaded");
    SetAdLoaded(nullptr, AdData::TYPE_VIDEO);
    Track(EVENT_LOADED, AdData::TYPE_VIDEO);
}

// Becoming available is handled as a finished load, including its loaded event. Becoming
// unavailable changes nothing here; stale video slots are found in ShowAd or when an interstitial
// closes.
void IronSourceWrapper::OnRewardedVideoAvailabilityChanged(bool available) {
    if (available) OnRewardedVideoAdReady();
}

void IronSourceWrapper::OnRewardedVideoAdLoadFailed(const std::string& description) {
    Log("IronSource Mediation: Event video ad failed loading\nReason: " + description);
    SetAdFailedToLoad(nullptr, AdData::TYPE_VIDEO);
}

void IronSourceWrapper::OnBannerAdLoaded() {
    Log("IronSource Mediation: Event banner ad loaded");
    SetAdLoaded(nullptr, AdData::TYPE_BANNER);
}

void IronSourceWrapper::OnBannerAdLoadFailed(const std::string&) {
    Log("IronSource Mediation: Event failed to load banner ad");
    SetAdFailedToLoad(nullptr, AdData::TYPE_BANNER);
}

void IronSourceWrapper::OnBannerAdClicked() {
    Log("IronSource Mediation: Event banner ad clicked");
    Track(EVENT_CLICK, AdData::TYPE_BANNER);
}

void IronSourceWrapper::OnBannerAdScreenPresented() { Log("IronSource Mediation: Event banner ad shown"); }

void IronSourceWrapper::OnBannerAdScreenDismissed() { Log("IronSource Mediation: Event banner ad closed"); }

void IronSourceWrapper::OnBannerAdLeftApplication() { Log("IronSource Mediation: Event banner ad left application"); }

void IronSourceWrapper::OnImpressionDataReady(const platform::IronSourceImpressionRecord& record) {
    // Set first, so that a pending delayed show event is dropped when its time comes and the show
    // is tracked here, with revenue data, instead.
    impression_success_event_called = true;
    Log("IronSource Mediation: ImpressionSuccessEvent: _impression_data=" + record.ToString());
    ImpressionData impression;
    impression.InitWithIronSource(record);
    TrackEvent(EVENT_SHOW, location_showing, last_shown_ad_type, &impression);
    // The show event above is sent in any case; only the revenue report depends on Singular being
    // ready.
    if (!SingularWrapper::is_initialized()) return;
    platform::AttributionAdRevenue revenue;
    revenue.adPlatform = "IronSource";
    revenue.currency = "USD";
    // Takes the value InitWithIronSource derived from the record, while the descriptive fields
    // below come from the record itself. The currency is fixed to USD, so that value has to be in
    // dollars.
    revenue.revenue = impression.value;
    revenue.adUnitId = record.instanceId;
    revenue.adUnitName = record.instanceName;
    revenue.impressionId = record.auctionId;
    revenue.networkName = record.adNetwork;
    revenue.placementName = record.placement;
    revenue.adType = record.adUnit;
    platform::AttributionSdk::Current()->AdRevenue(revenue);
}

void IronSourceWrapper::OnSegmentReceived(const std::string& segment) {
    Log("IronSource Mediation: user's segment is '" + segment + "'");
}

}  // namespace Plumora
