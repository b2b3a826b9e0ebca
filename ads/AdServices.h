#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdLocation.h"
#include "ads/AdLocationKeyword.h"
#include "ads/AdOffset.h"
#include "ads/AdPreferences.h"
#include "engine/core/Random.h"
#include "kit/IKitAds.h"

namespace Plumora {

class AdData;
class AdService;

/// The one entry point through which the game and the kit ask for ads: a program-wide static
/// service, started by the kit start-up and stepped every frame. From the app configuration it
/// builds the network adapters, the locations and one slot per placement; it keeps the slots
/// preloaded, answers whether a location can show, shows one choosing by priority, fill rate and
/// network order, spaces the interstitials with the forced-ad timers, mutes the game while an ad
/// plays and reports each show's end to its caller. Main thread only.
class AdServices {
public:
    static constexpr std::int32_t STATE_DISABLED = 0;
    static constexpr std::int32_t STATE_LOADING_CONFIG = 1;
    static constexpr std::int32_t STATE_WAITING_FOR_PRIVACY_SETTINGS = 2;
    static constexpr std::int32_t STATE_ENABLED = 3;
    static constexpr std::int32_t STATE_SHOWING_AD = IKitAds::STATE_SHOWING_AD;

    /// Seconds a show may last before the facade ends it on its own.
    static constexpr float SHOWING_STATE_WATCHDOG = 60;

    /// Saved privacy keys (ints).
    static constexpr const char* AGE_OVER_KIDS_PROTECTION_LIMIT_KEY = "age_over_kids_protection_limit";
    static constexpr const char* DATA_COLLECTION_CONSENT_KEY = "gave_consent_to_collect_data";
    static constexpr const char* USER_AGE_KEY = "age_privacy";
    static constexpr const char* PRIVACY_SETTINGS_COLLECTED_KEY = "privacy_settings_collected";

    /// Called once when a show ends: true when the ad counts as watched to the end.
    using OnAdFinished = std::function<void(bool _success)>;

    /// One of the STATE_ values; DISABLED until Init.
    static inline std::int32_t state = STATE_DISABLED;
    /// One slot per distinct (network, key, type) placement, in preload order.
    static inline std::vector<std::shared_ptr<AdData>> unique_ads;
    /// The adapters whose initialisation succeeded, in configuration order.
    static inline std::vector<std::shared_ptr<AdService>> ad_services;
    /// One entry per enabled placement at a keyword, in configuration order.
    static inline std::vector<std::shared_ptr<AdLocation>> ad_locations;
    /// Locations and slots of a rebuild that came while an ad was on screen: the adapter still
    /// points at them until its show ends, so they live until a rebuild finds no show on.
    static inline std::vector<std::shared_ptr<AdLocation>> retired_ad_locations;
    static inline std::vector<std::shared_ptr<AdData>> retired_unique_ads;
    /// Network order per ad type; each selection that finds a match consumes one id.
    static inline std::map<std::string, std::vector<std::int32_t>> ad_priorities;
    /// Passed to every load; empty unless SetAdLoadPreferences was called.
    static inline std::optional<AdPreferences> ad_load_preferences;
    /// The adapter whose ad is on screen, or none.
    static inline std::shared_ptr<AdService> active_service;
    /// Seconds until forced ad keywords may show (may go below 0).
    static inline double forced_ads_timeout = 0;
    /// Seconds until the "forced" keyword may show.
    static inline double forced_location_branch_end_timeout = 0;
    /// Minimum gap in seconds after a show, and after a show at "forced".
    static inline std::int32_t next_ad_delay = 90;
    static inline std::int32_t forced_location_delay = 600;
    /// The outcome of the last finished show.
    static inline bool ad_completed = false;
    /// Ads shown since the app started.
    static inline std::int32_t interstitials_shown = 0;
    static inline std::int32_t interstitial_videos_shown = 0;
    static inline std::int32_t rewarded_videos_shown = 0;
    static inline std::int32_t total_shown = 0;

    /// Privacy flags.
    static inline bool age_over_kids_protection_limit = false;
    static inline bool consent_to_collect_data = false;
    static inline std::int32_t user_age = 1;

    /// The configuration step has started.
    static inline bool ad_services_initialized = false;
    static inline bool allow_to_change_privacy_settings = false;
    static inline bool is_privacy_settings_collected = false;
    static inline bool is_privacy_init_locked = false;
    /// Watchdog of STATE_SHOWING_AD, seconds.
    static inline float adShowingStateTimer = 0;
    /// Wall-clock time (Unix seconds) when the current show started.
    static inline double start_show_ad = 0;
    /// Offset of panel ads, passed on when the maker's ad SDK shows a panel.
    static inline AdOffset panel_offset;
    /// The completion callback of the current show, if any.
    static inline OnAdFinished m_onAdFinishedCallback;
    /// The test-ads network was asked for on the command line (the kit setting "test_ads" also
    /// switches it on): the configuration step then adds the test adapter and a test placement
    /// beside every configured interstitial and video placement.
    static inline bool test_ads_requested = false;

    /// After the configuration has been started: timers to their defaults, the saved privacy
    /// settings, then LOADING_CONFIG (unless already waiting for privacy settings).
    static void Init();
    /// Reads each saved privacy key that exists into its flag.
    static void ReadPrivacySettings();
    /// The configuration step: privacy, adapters, locations and slots, timers, final state.
    static void ReadAppConfig();
    /// Per frame: countdowns, master volume, adapters, watchdog, then the state step.
    static void Update();
    /// Holds the master volume at 1 unless the active adapter is showing an ad (then 0).
    static void HandleAudio();
    /// Whether an ad of that location could be shown now.
    static bool CanShowAd(const AdLocationKeyword& _location);
    /// For forced keywords: whether the forced-ad timers allow a show.
    static bool CanShowForcedAd(const std::string& _location);
    /// Shows an ad of that location when CanShowAd allows: true when one started, and the
    /// callback is then called exactly once when it ends (also when the watchdog ends it). False
    /// when none could start; the callback is then never called.
    static bool ShowAd(const AdLocationKeyword& _location, OnAdFinished _onAdFinishedCallback);
    /// The ordered candidates for one show at that keyword (draws one random number with two or more).
    static std::vector<std::shared_ptr<AdLocation>> SelectLocations(const std::string& _location_keyword);
    /// Whether game code should offer rewarded ads at all.
    static bool RewardedAdsEnabled();
    static void HidePanelAd(bool show_animation);
    static void HideBannerAd();
    static void SetPanelAdOffset(AdOffset offset) { panel_offset = offset; }
    static AdOffset GetPanelAdOffset() { return panel_offset; }
    static void SetAdLoadPreferences(AdPreferences preferences) { ad_load_preferences = preferences; }
    /// Raise the countdowns to at least their gaps; never shortens one.
    static void ResetForcedAdTimeout();
    static void ResetForcedLocationBranchEndTimeout();
    /// Rich-text readiness lines of "between_scenes" then "movie_theater", for the debug console.
    static std::string GetAdsLog();
    static std::string GetAdsLogForLocation(const std::string& location);

    /// Privacy hand-shake for a game that asks the player before ads start.
    static void WaitForPrivacySettings(bool _lock_privacy_init);
    static void UnlockPrivacyInit() { is_privacy_init_locked = false; }
    static void SetAgeOverKidsProtectionLimit(bool value);
    static void SetDataCollectionConsent(bool value);
    static void SetUserAge(int age);
    static void PrivacySettingsCollected();

    /// Pause and resume of the app, for the network adapters.
    static void OnApllicationPause(bool _paused);

    /// Whether the test-ads network is switched on (command line or kit setting).
    static bool TestAdsEnabled();
    /// DISABLED with every field at its start value (between tests).
    static void ResetForTests();

private:
    static bool TypeAllowed(const std::string& type);
    static bool IsReady(const AdLocation& location);
    static void CreateAdapters();
    static void BuildLocations();
    static void PreloadAds(double dt);
    static void FinishShow();
    static void CallPendingCallback(bool completed);
    static engine::IRandom& Random();

    static inline std::unique_ptr<engine::IRandom> random_;
};

}  // namespace Plumora
