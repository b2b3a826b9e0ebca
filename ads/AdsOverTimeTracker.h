#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace Plumora {

/// Counts the interstitial and rewarded ads the player watched over the installation's life and
/// reports the counts once at each play-time mark (30, 60, 120 and 300 minutes). Main thread only.
class AdsOverTimeTracker {
public:
    /// Saved text "<last mark>|<interstitials>|<rewarded>".
    static constexpr const char* ADS_OVER_TIME_SAVEDATA_KEY = "AdsOverTime";

    static inline bool initialized = false;
    /// Play-minute marks, ascending once initialised.
    static inline std::array<std::int32_t, 4> minutesToTrack{30, 60, 120, 300};
    static inline std::int32_t lastMinuteTracked = -1;
    static inline std::int32_t interstitialsWatched = 0;
    static inline std::int32_t rewardedWatched = 0;

    /// Reads the saved counters once the saved-data store is up; tried again by Update until then.
    static void Initialize();
    /// Per frame: at most one reached mark per frame, in ascending order.
    static void Update();
    /// Sends "ads_in_<m>_mins" with both counts once the play time has reached the mark m.
    static void TrySendAdsWatchedEventUnique(std::int32_t minutes);
    static void SaveData();
    static void TrackInterstitialAdWatched();
    static void TrackRewardAdWatched();
    /// No A/B suffix in this game.
    static std::string AppendABTestSuffix() { return ""; }

    /// Nothing read, nothing counted (between tests).
    static void ResetForTests();
};

}  // namespace Plumora
