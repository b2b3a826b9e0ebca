/*
 * Counts the interstitial and rewarded ads watched and logs both totals as an analytics event when
 * the play time reaches each mark in minutesToTrack. Update drives it: it retries Initialize until
 * the saved data is ready, then looks for the next mark that is due. The last mark sent and the
 * two counts are saved together as one text after every change, so a restart continues from them
 * and doesn't repeat a mark.
 */
#include "ads/AdsOverTimeTracker.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/core/Service.h"
#include "engine/core/WholeNumber.h"
#include "foundation/save/SavedData.h"
#include "platform/sdk/EventAnalyticsSdk.h"
#include "platform/Log.h"

namespace Plumora {
namespace {

// Dividing by 60.0 keeps the fraction: 1799 gives just under 30 and 1800 reaches the 30 mark.
double PlayMinutes() { return SavedData::total_play_time / 60.0; }

/// The three counters of the saved text; none when it is not three whole numbers.
std::optional<std::array<std::int32_t, 3>> ParseCounters(std::string_view text) {
    std::array<std::int32_t, 3> values{};
    for (size_t i = 0; i < values.size(); ++i) {
        size_t separator = text.find('|');
        // A separator must follow the first two numbers and must not follow the third: "30|5|2"
        // passes, "30|5" fails at the second number and "30|5|2|9" at the third.
        if ((i + 1 < values.size()) == (separator == std::string_view::npos)) return std::nullopt;
        std::optional<std::int32_t> value = engine::ParseWholeNumber<std::int32_t>(text.substr(0, separator));
        if (!value) return std::nullopt;
        values[i] = *value;
        if (separator != std::string_view::npos) text.remove_prefix(separator + 1);
    }
    return values;
}

}  // namespace

void AdsOverTimeTracker::Initialize() {
    // Leaves initialized false, so the next Update tries again.
    if (!SavedData::initialized) return;
    if (std::optional<std::string> saved = SavedData::GetString(ADS_OVER_TIME_SAVEDATA_KEY, std::nullopt)) {
        if (auto counters = ParseCounters(*saved)) {
            lastMinuteTracked = (*counters)[0];
            interstitialsWatched = (*counters)[1];
            rewardedWatched = (*counters)[2];
        } else {
            platform::Log::Error("AdsOverTimeTracker: the saved counters \"" + *saved +
                                 "\" are not three whole numbers; counting from the start");
        }
    }
    // Update takes the first due mark, so the marks must ascend: sending 120 before 60 would raise
    // lastMinuteTracked past 60 and that event would never go out.
    std::ranges::sort(minutesToTrack);
    initialized = true;
}

void AdsOverTimeTracker::Update() {
    if (!initialized) Initialize();
    if (!initialized) return;
    for (std::int32_t mark : minutesToTrack) {
        if (lastMinuteTracked < mark && PlayMinutes() >= mark) {
            // One mark per call. With 130 minutes played and 30 sent last, this call sends 60 and
            // the next sends 120.
            TrySendAdsWatchedEventUnique(mark);
            return;
        }
    }
}

void AdsOverTimeTracker::TrySendAdsWatchedEventUnique(std::int32_t minutes) {
    // Repeats the checks of Update so that a direct call can't send a mark early or twice.
    if (!SavedData::initialized || lastMinuteTracked >= minutes || PlayMinutes() < minutes) return;
    platform::EventAnalyticsSdk::Current()->LogEvent(
        "ads_in_" + std::to_string(minutes) + "_mins",
        {{"interstitial_ads", std::int64_t{interstitialsWatched}}, {"rewarded_ads", std::int64_t{rewardedWatched}}});
    lastMinuteTracked = minutes;
    SaveData();
}

void AdsOverTimeTracker::SaveData() {
    SavedData::SetString(ADS_OVER_TIME_SAVEDATA_KEY, std::to_string(lastMinuteTracked) + "|" +
                                                         std::to_string(interstitialsWatched) + "|" +
                                                         std::to_string(rewardedWatched));
}

void AdsOverTimeTracker::TrackInterstitialAdWatched() {
    // The count may come from a damaged save: it stops at the largest number instead of overflowing.
    if (interstitialsWatched < std::numeric_limits<std::int32_t>::max()) interstitialsWatched += 1;
    SaveData();
}

void AdsOverTimeTracker::TrackRewardAdWatched() {
    if (rewardedWatched < std::numeric_limits<std::int32_t>::max()) rewardedWatched += 1;
    SaveData();
}

void AdsOverTimeTracker::ResetForTests() {
    initialized = false;
    minutesToTrack = {30, 60, 120, 300};
    // Below every mark, so the first one counts as not yet sent.
    lastMinuteTracked = -1;
    interstitialsWatched = 0;
    rewardedWatched = 0;
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&AdsOverTimeTracker::ResetForTests), true);

}  // namespace Plumora
