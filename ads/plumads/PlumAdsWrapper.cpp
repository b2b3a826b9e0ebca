/*
 * Connects the SDK front to the ad mediation in both directions. Init registers the callbacks,
 * hands over the configuration, starts the SDK and subscribes to its events; LoadAd and ShowAd
 * then turn requests into front calls chosen by ad type. The outcome comes back through
 * HandleEvent, which updates the ad slots, ends shows and sends tracking. The `completed` flag
 * links the separate events of one show: it is set when the ad opens, may be raised while it runs,
 * and is read when it closes.
 */
#include "ads/plumads/PlumAdsWrapper.h"

#include <exception>
#include <stdexcept>

#include "ads/AdServiceRegistry.h"
#include "ads/plumads/PlumAds.h"
#include "ads/console/ContentPlumAds.h"
#include "debug/SDKDebug.h"
#include "foundation/save/SavedData.h"
#include "kit/config/AppConfig.h"
#include "platform/Log.h"

namespace Plumora::Ads {
namespace {

using ::Plumora::Utils::Debug::SDKDebug;
using Id = PlumAdsEvent::eventId;

// Constructed during static initialization, so the service is known by name before any code asks
// for it. The factory must create the object through a shared_ptr, because Subscribe depends on
// weak_from_this.
const AdServiceRegistry::Registrar registrar("Plumora.Ads.PlumAdsWrapper",
                                             [] { return std::make_shared<PlumAdsWrapper>(); });

// The configuration keys handed to the SDK after the debug mode, in order: X(key, front operation).
#define PLUMADS_CONFIGURATION(X)                                                                      \
    X(plum_ads_cache_idle_timeout, SetCacheIdleTimeout)                                               \
    X(plum_ads_cache_failed_timeout, SetCacheFailedTimeout)                                           \
    X(plum_ads_cache_handle_timeout, SetCacheHandleTimeout)                                           \
    X(plum_ads_connection_speed_limit, SetConnectionSpeedLimit)                                       \
    X(plum_ads_connection_timeout, SetConnectionTimeout)                                              \
    X(plum_ads_speed_test_packet_url, SetSpeedTestPacketUrl)                                          \
    X(plum_ads_speed_test_packet_size, SetSpeedTestPacketSize)                                        \
    X(plum_ads_vast_url, SetVastUrl)                                                                  \
    X(plum_ads_cache_static_limit, SetCacheStaticLimit)                                               \
    X(plum_ads_cache_video_limit, SetCacheVideoLimit)                                                 \
    X(plum_ads_cache_panel_limit, SetCachePanelLimit)                                                 \
    X(plum_ads_auto_cache_static_enabled, SetAutoCacheStaticState)                                    \
    X(plum_ads_auto_cache_video_enabled, SetAutoCacheVideoState)                                      \
    X(plum_ads_auto_cache_panel_enabled, SetAutoCachePanelState)                                      \
    X(plum_ads_install_tracking_url, SetInstallTrackingUrl)                                           \
    X(plum_ads_closable_video_enabled, SetCloseableVideo)                                             \
    X(plum_ads_video_interstitial_duration, InterstitialVideoDuration)                                \
    X(plum_ads_singular_enabled, SetSingularEnabled)                                                  \
    X(plum_ads_capping_campaign_capping_enabled, SetCampaignCappingState)                             \
    X(plum_ads_capping_creative_capping_enabled, SetCreativeCappingState)                             \
    X(plum_ads_capping_game_capping_enabled, SetGameCappingState)                                     \
    X(plum_ads_campaigns_in_a_row_capping_enabled, SetCampaignInRowCappingState)                      \
    X(plum_ads_capping_creative_in_a_row_capping_enabled, SetCreativeInRowCappingState)               \
    X(plum_ads_capping_game_in_a_row_capping_enabled, SetGameInRowCappingState)                       \
    X(plum_ads_capping_max_campaigns_per_session_capping_enabled, SetCampaignMaxLoadsCappingState)    \
    X(plum_ads_capping_max_creatives_per_session_capping_enabled, SetCreativeMaxLoadsCappingState)    \
    X(plum_ads_capping_max_game_per_session_capping_enabled, SetGameMaxLoadsCappingState)             \
    X(plum_ads_capping_campaigns_capped_by_ad_type, SetCampaignsCappedByAdType)                       \
    X(plum_ads_capping_creatives_capped_by_ad_type, SetCreativeCappedByAdType)                        \
    X(plum_ads_capping_games_by_ad_type, SetGamesCappedByAdType)                                      \
    X(plum_ads_capping_limit_campaigns_in_a_row, SetCampaignsInRowLimit)                              \
    X(plum_ads_capping_limit_creatives_in_a_row, SetCreativeInRowLimit)                               \
    X(plum_ads_capping_limit_games_in_row, SetGameInRowLimit)                                         \
    X(plum_ads_capping_by_campaign_limit, SetCappingPerCampaign)                                      \
    X(plum_ads_capping_by_creative_limit, SetCappingPerCreative)                                      \
    X(plum_ads_capping_by_game_limit, SetCappingPerGame)

}  // namespace

PlumAdsWrapper::PlumAdsWrapper() { service_id = SERVICE_PLUMADS; }

void PlumAdsWrapper::Log(const std::string& message) const { SDKDebug::Log(SDKDebug::ServiceName::PlumAds, message); }

// The order matters: callbacks and handles first, then settings, then the SDK start, and the
// enabled state last. Leaving early or throwing on the way means the state is never set to enabled
// here.
void PlumAdsWrapper::Init() {
    SDKDebug::InitDebugService(SDKDebug::ServiceName::PlumAds);
    if (!PlumAds::IsBridgePresent()) {
        platform::Log::Info("PlumAds: no native SDK on this platform; the network stays off");
        return;
    }
    // The SDK addresses its callbacks to this object, so without it no event could arrive, and
    // starting is refused with an exception.
    PlumAds* front = PlumAds::instance.get();
    if (!front) throw std::runtime_error("no PlumAds object in the scene");
    // Has to come before the setters below, since the Android bridge drops calls while it has no
    // bridge object.
    front->InitNativeBridge();

    // Works on a copy; when no configuration has been loaded, the SDK receives the default values
    // of AppConfigSettings.
    const AppConfigSettings settings = AppConfig::settings ? *AppConfig::settings : AppConfigSettings{};
    // Either source is enough to turn debug mode on: the service's test mode or the configuration
    // flag.
    PlumAds::SetDebugMode(SDKDebug::IsServiceInTestMode(SDKDebug::ServiceName::PlumAds) || settings.plum_ads_debug_enabled);
#define PLUMADS_APPLY(key, operation) PlumAds::operation(settings.key);
    PLUMADS_CONFIGURATION(PLUMADS_APPLY)
#undef PLUMADS_APPLY
    if (!shared_data_name.empty()) PlumAds::initSharedData(shared_data_name);
    // Starts the SDK after all settings and the shared-data name have been passed. This also
    // releases the targeting calls that were waiting for the start.
    PlumAds::Init();
    Subscribe();
    if (SavedData::first_run) PlumAds::TrackInstall();
    Log("PlumAds: Initialization sucessful");
    Utils::Debug::ContentPlumAdsInstaller::AddDebugConsoleTab(5);
    // Set last, so load requests are not accepted on the strength of a half-finished start.
    state = STATE_ENABLED;
}

// The front's events are static and can outlive this service, so the handler holds only a weak
// reference: it does not keep the service alive, and it does nothing once the service is gone. The
// cast is sound because the pointer was taken from this very object.
void PlumAdsWrapper::Subscribe() {
    std::weak_ptr<AdService> self = weak_from_this();
    auto handler = [self](const PlumAdsEvent& event) {
        if (auto service = self.lock()) static_cast<PlumAdsWrapper&>(*service).HandleEvent(event);
    };
// One handler is added to every event in the list, and HandleEvent tells them apart by id. Each
// run of Subscribe adds the handlers again, so it belongs to a single Init.
#define X(id, value, event, method) PlumAds::event.Add(handler);
#include "ads/plumads/PlumAdsEvents.def"
#undef X
}

// Returns true only when a load call was made. The result arrives later as a loaded, no-fill or
// error event. A slot that is already loading or loaded is refused, which prevents a second
// request for it.
bool PlumAdsWrapper::LoadAd(AdData& ad, const AdPreferences*) {
    // Without a started SDK nothing can load.
    if (ad.state != AdData::STATE_EMPTY || state == STATE_DISABLED) return false;
    try {
        // The branches only choose the front function and its log line; the shared steps below
        // then run once for whichever type matched.
        void (*load)() = nullptr;
        const char* line = nullptr;
        // The comma joins two assignments into one statement, so both belong to the branch without
        // braces.
        if (ad.type == AdData::TYPE_INTERSTITIAL) load = PlumAds::LoadInterstitial, line = "PlumAds: Load interstitial ad";
        else if (ad.type == AdData::TYPE_INTERSTITIAL_VIDEO)
            load = PlumAds::LoadInterstitialVideo, line = "PlumAds: Load interstitial video ad";
        else if (ad.type == AdData::TYPE_VIDEO) load = PlumAds::LoadRewardedVideo, line = "PlumAds: Load video ad";
        else if (ad.type == AdData::TYPE_PLAYABLE) load = PlumAds::LoadPlayable, line = "PlumAds: Load playable ad";
        else if (ad.type == AdData::TYPE_PANEL) load = PlumAds::LoadPanel, line = "PlumAds: Load panel ad";
        else return false;
        // Unknown types have already returned, so neither the log nor the slot is touched for
        // them.
        Log(line);
        // The slot is marked before the SDK is called, so a callback arriving during the call
        // would find it already loading and its own change would come last.
        ad.SetStartedLoading();
        load();
        return true;
    } catch (const std::exception& error) {
        platform::Log::Error(std::string("PlumAds LoadAd exception: ") + error.what());
        return false;
    }
}

void PlumAdsWrapper::HidePanelAd(bool show_animation) {
    Log("PlumAds: Hide panel ad");
    PlumAds::HidePanel(show_animation);
}

// For the full-screen types the slot is emptied and the state switched before the SDK is called,
// and true is returned. Completion is not known here; it follows from the events.
bool PlumAdsWrapper::ShowAd(AdData& ad) {
    // The base class step runs for every type and outside the try block, so an exception from it
    // reaches the caller.
    AdService::ShowAd(ad);
    try {
        if (ad.type == AdData::TYPE_INTERSTITIAL) {
            Log("PlumAds: Show interstitial ad");
            // A shown ad is used up. Emptying the slot lets LoadAd accept it again, as it takes
            // only empty slots.
            ad.SetEmpty();
            state = STATE_SHOWING_AD;
            PlumAds::ShowInterstitial();
            return true;
        }
        if (ad.type == AdData::TYPE_INTERSTITIAL_VIDEO || ad.type == AdData::TYPE_VIDEO) {
            // Both video types share this branch; the flag picks the log line and the show call.
            const bool rewarded = ad.type == AdData::TYPE_VIDEO;
            Log(rewarded ? "PlumAds: Show video ad" : "PlumAds: Show interstitial video ad");
            // One SDK video cache serves both video types.
            SetAdEmpty(nullptr, AdData::TYPE_VIDEO);
            // If both video slots are loaded and a rewarded video is shown, both become empty,
            // because the one cached ad they stood for is gone. This mirrors loadedVideo in
            // HandleEvent, which fills both.
            SetAdEmpty(nullptr, AdData::TYPE_INTERSTITIAL_VIDEO);
            state = STATE_SHOWING_AD;
            rewarded ? PlumAds::ShowRewardedVideo() : PlumAds::ShowInterstitialVideo();
            return true;
        }
        if (ad.type == AdData::TYPE_PLAYABLE) {
            Log("PlumAds: Show playable ad");
            SetAdEmpty(nullptr, AdData::TYPE_PLAYABLE);
            state = STATE_SHOWING_AD;
            PlumAds::ShowPlayable();
            return true;
        }
        // A panel leaves its slot and the service state as they are, since it does not take over
        // the screen. It returns false even after the show call, so false does not mean failure
        // for this type.
        if (ad.type == AdData::TYPE_PANEL) {
            Log("PlumAds: Show panel ad");
            PlumAds::ShowPanel(true);
            return false;
        }
        return false;
    } catch (const std::exception& error) {
        platform::Log::Error(std::string("PlumAds ShowAd exception: ") + error.what());
        return false;
    }
}

// The marker may stand anywhere in the message. A text containing "TIMEOUT_ERROR" is only logged,
// while any other text, even an empty one, ends the show with AdCompleted(false).
void PlumAdsWrapper::ErrorRule(const char* what, const PlumAdsEvent& event) {
    Log(std::string("PlumAds: Event ") + what + " ad error with message: " + event.data);
    // A time-out is left to the show lock, which ends the show as not completed.
    if (event.data.find("TIMEOUT_ERROR") == std::string::npos) AdCompleted(false);
}

// A rewarded video watched to the end arrives as opened (completed = false), completed (true),
// closed, which gives AdCompleted(true). If the player leaves early, the middle event is missing
// and closing gives AdCompleted(false).
void PlumAdsWrapper::HandleEvent(const PlumAdsEvent& event) {
    // Short aliases for the slot types, used both to address slots and as the type reported in
    // tracking.
    const char* I = AdData::TYPE_INTERSTITIAL;
    const char* IV = AdData::TYPE_INTERSTITIAL_VIDEO;
    const char* V = AdData::TYPE_VIDEO;
    const char* P = AdData::TYPE_PLAYABLE;
    const char* PN = AdData::TYPE_PANEL;
    // Setting the flag on every opening keeps the result of the previous show from leaking into
    // this one. `completes` is its starting value.
    auto opened = [this](const char* line, bool completes, const char* type) {
        Log(line);
        AdStarted();
        completed = completes;
        Track(EVENT_SHOW, type);
    };
    // Closing is what reports the result, using whatever the flag holds by then.
    auto closed = [this](const char* line, const char* type) {
        Log(line);
        AdCompleted(completed);
        Track(EVENT_FINISHED, type);
    };
    // Either video type fills both slots, as they share one SDK cache, but tracking names only the
    // type that the event reported.
    auto loadedVideo = [this, V, IV](const char* line, const char* type) {
        Log(line);
        SetAdLoaded(nullptr, V);
        SetAdLoaded(nullptr, IV);
        Track(EVENT_LOADED, type);
    };
    switch (event.id) {
        case Id::INTERSTITIAL_LOADED:
            Log("PlumAds: Event interstitial ad loaded");
            SetAdLoaded(nullptr, I);
            Track(EVENT_LOADED, I);
            break;
        // Starts as completed, because the SDK has no completed callback for this type: seeing it
        // open is enough.
        case Id::INTERSTITIAL_OPENED: opened("PlumAds: Event interstitial ad opened", true, I); break;
        case Id::INTERSTITIAL_CLICKED:
            Log("PlumAds: Event interstitial ad clicked");
            Track(EVENT_CLICK, I);
            break;
        case Id::INTERSTITIAL_CLOSED: closed("PlumAds: Event interstitial ad closed", I); break;
        // An empty slot can be requested again through LoadAd. No-fill events are logged but not
        // tracked.
        case Id::INTERSTITIAL_NOFILL:
            Log("PlumAds: Event interstitial ad no fill");
            SetAdEmpty(nullptr, I);
            break;
        case Id::INTERSTITIAL_ERROR: ErrorRule("interstitial", event); break;
        case Id::INTERSTITIAL_VIDEO_LOADED: loadedVideo("PlumAds: Event interstitial video ad loaded", IV); break;
        // Starts as not completed; only the completed event below raises the flag.
        case Id::INTERSTITIAL_VIDEO_OPENED: opened("PlumAds: Event interstitial video ad opened", false, IV); break;
        case Id::INTERSTITIAL_VIDEO_CLOSED: closed("PlumAds: Event interstitial video ad closed", IV); break;
        // Only notes the result. The show is still on screen and ends with the closed event.
        case Id::INTERSTITIAL_VIDEO_COMPLETED:
            Log("PlumAds: Event interstitial video ad completed");
            completed = true;
            break;
        case Id::INTERSTITIAL_VIDEO_CLICKED:
            Log("PlumAds: Event interstitial video ad clicked");
            Track(EVENT_CLICK, IV);
            break;
        // Empties just this type's slot, whereas a loaded event fills both video slots.
        case Id::INTERSTITIAL_VIDEO_NOFILL:
            Log("PlumAds: Event interstitial video ad no fill");
            SetAdEmpty(nullptr, IV);
            break;
        case Id::INTERSTITIAL_VIDEO_ERROR: ErrorRule("interstitial video", event); break;
        case Id::REWARDED_VIDEO_LOADED: loadedVideo("PlumAds: Event video ad loaded", V); break;
        case Id::REWARDED_VIDEO_OPENED: opened("PlumAds: Event video ad opened", false, V); break;
        case Id::REWARDED_VIDEO_CLOSED: closed("PlumAds: Event video ad closed", V); break;
        case Id::REWARDED_VIDEO_COMPLETED:
            Log("PlumAds: Event video ad completed");
            completed = true;
            break;
        case Id::REWARDED_VIDEO_CLICKED:
            Log("PlumAds: Event video ad clicked");
            Track(EVENT_CLICK, V);
            break;
        case Id::REWARDED_VIDEO_NOFILL:
            Log("PlumAds: Event video ad no fill");
            SetAdEmpty(nullptr, V);
            break;
        case Id::REWARDED_VIDEO_ERROR: ErrorRule("video", event); break;
        case Id::PLAYABLE_LOADED:
            Log("PlumAds: Event playable ad loaded");
            SetAdLoaded(nullptr, P);
            Track(EVENT_LOADED, P);
            break;
        // Playables follow the video rule: closing before the completed event counts as not
        // completed.
        case Id::PLAYABLE_OPENED: opened("PlumAds: Event playable ad opened", false, P); break;
        case Id::PLAYABLE_CLOSED: closed("PlumAds: Event playable ad closed", P); break;
        case Id::PLAYABLE_COMPLETED:
            Log("PlumAds: Event playable ad completed");
            completed = true;
            break;
        case Id::PLAYABLE_CLICKED:
            Log("PlumAds: Event playable ad clicked");
            Track(EVENT_CLICK, P);
            break;
        case Id::PLAYABLE_NOFILL:
            Log("PlumAds: Event playable ad no fill");
            SetAdEmpty(nullptr, P);
            break;
        case Id::PLAYABLE_ERROR: ErrorRule("playable", event); break;
        case Id::PANEL_LOADED:
            Log("PlumAds: Event panel ad loaded");
            SetAdLoaded(nullptr, PN);
            Track(EVENT_LOADED, PN);
            break;
        // Only tracked. Calling AdStarted or changing the flag here would disturb a full-screen
        // show that is running at the same time.
        case Id::PANEL_SHOW:
            Log("PlumAds: Event panel ad show");
            Track(EVENT_SHOW, PN);
            break;
        case Id::PANEL_CLICK:
            Log("PlumAds: Event panel ad click");
            Track(EVENT_CLICK, PN);
            break;
        case Id::PANEL_NOFILL:
            Log("PlumAds: Event panel ad no fill");
            SetAdEmpty(nullptr, PN);
            break;
        // Does not go through ErrorRule, whose AdCompleted(false) would end a full-screen show
        // because of a panel.
        case Id::PANEL_ERROR: Log("PlumAds: Event panel ad error"); break;
        case Id::CONVERSION_MODEL_UPDATE:
            Log("PlumAds: Conversion model updated");
            // The model is fetched from the SDK, not read from the event's message. Checking for
            // listeners first avoids a Java call and JSON parsing whose result nobody would use.
            if (ConversionModelUpdatedEvent.Count() > 0) ConversionModelUpdatedEvent.Invoke(PlumAds::GetConversionModel());
            break;
        // Needs no action from the mediation.
        case Id::PODUCTION_APP_ID_REQUEST: break;
    }
}

}  // namespace Plumora::Ads
