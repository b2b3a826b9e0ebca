#pragma once
#include <cstdint>
#include <functional>

#include "ads/AdLocationKeyword.h"

namespace Plumora {

/// The one entry point through which the game and the kit ask for ads: a program-wide static
/// service, started by the kit start-up and stepped every frame. This build has no ad network
/// adapters yet, so once the configuration is loaded the service settles in STATE_DISABLED and
/// never shows an ad. Main thread only.
class AdServices {
public:
    static constexpr std::int32_t STATE_DISABLED = 0;
    static constexpr std::int32_t STATE_LOADING_CONFIG = 1;
    static constexpr std::int32_t STATE_WAITING_FOR_PRIVACY_SETTINGS = 2;
    static constexpr std::int32_t STATE_ENABLED = 3;
    static constexpr std::int32_t STATE_SHOWING_AD = 4;

    /// Saved privacy keys (ints).
    static constexpr const char* AGE_OVER_KIDS_PROTECTION_LIMIT_KEY = "age_over_kids_protection_limit";
    static constexpr const char* DATA_COLLECTION_CONSENT_KEY = "gave_consent_to_collect_data";
    static constexpr const char* USER_AGE_KEY = "age_privacy";
    static constexpr const char* PRIVACY_SETTINGS_COLLECTED_KEY = "privacy_settings_collected";

    /// Called once when a show ends: true when the ad counts as watched to the end.
    using OnAdFinished = std::function<void(bool _success)>;

    /// One of the STATE_ values; DISABLED until Init.
    static inline std::int32_t state = STATE_DISABLED;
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
    /// The completion callback of the current show, if any.
    static inline OnAdFinished m_onAdFinishedCallback;

    /// After the configuration has been started: timers to their defaults, the saved privacy
    /// settings, then LOADING_CONFIG (unless already waiting for privacy settings).
    static void Init();
    /// Reads each saved privacy key that exists into its flag.
    static void ReadPrivacySettings();
    /// The configuration step: privacy overrides, then the ad switch, the timers and the final state.
    static void ReadAppConfig();
    /// Per frame: the countdowns, the master volume, then the state step.
    static void Update();
    /// Holds the master volume at 1 unless a network adapter is showing an ad (then 0).
    static void HandleAudio();
    /// Whether an ad of that location could be shown now: only while ENABLED, with a ready
    /// placement of a network adapter for it. This build has no adapters, so never.
    static bool CanShowAd(const AdLocationKeyword& _location);
    /// Shows an ad of that location when CanShowAd allows: true when one started, and the
    /// callback is then called once when it ends. False when none could start; the callback is
    /// then never called.
    static bool ShowAd(const AdLocationKeyword& _location, OnAdFinished _onAdFinishedCallback);
    /// Asks every network adapter to hide its panel ad; nothing while none is configured.
    static void HidePanelAd(bool show_animation);
    /// Pause and resume of the app, for the network adapters.
    static void OnApllicationPause(bool _paused);

    /// DISABLED with every field at its start value (between tests).
    static void ResetForTests();
};

}  // namespace Plumora
