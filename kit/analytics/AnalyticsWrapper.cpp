/*
 * Turns game events and play time into analytics events. Start keeps one instance, sets the
 * counters and subscribes to the animal and story events, whose handlers send their reports at
 * once. Update watches the play time and reports the ads shown since the last five-minute mark.
 * The static methods can be called without an instance; the once-only ones leave a mark in the
 * saved data, so the store must be loaded before they are used.
 */
#include "kit/analytics/AnalyticsWrapper.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Service.h"
#include "foundation/common/AnimalEvents.h"
#include "foundation/common/StoryTimeEvents.h"
#include "foundation/save/SavedData.h"
#include "foundation/save/SavedDataReader.h"
#include "kit/analytics/FirebaseWrapper.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "kit/IKitAds.h"
#include "platform/sdk/EventAnalyticsSdk.h"

namespace {

// The saved play time is in seconds.
double PlayMinutes() { return SavedData::total_play_time / 60.0; }

int WholePlayMinutes() { return static_cast<int>(std::floor(PlayMinutes())); }

/// Ads shown in this run; none without ads.
std::int32_t AdsShown() {
    // Looked up on each call, so a facade registered later is picked up.
    const Plumora::IKitAds* ads = engine::Service<Plumora::IKitAds>::Get();
    return ads ? ads->TotalShown() : 0;
}

/// The text up to the first blank.
std::string FirstWord(const std::string& name) { return name.substr(0, name.find(' ')); }

}  // namespace

void AnalyticsWrapper::GA_TrackEvent(const std::string& category, const std::string& action, const std::string& label,
                                     int value) {
    Plumora::GoogleAnalytics::TrackEvent(category, action, label, value);
}

void AnalyticsWrapper::TrackEventOnce(const std::string& key, const std::string& action) {
    const std::string savedKey = TRACKED_PREFIX + key;
    // Firebase_TrackTimeEventOnce uses the same prefix, so a key used in one of the two methods
    // also silences the other.
    if (SavedData::HasKey(savedKey)) return;
    // The fraction is dropped before the minutes are worked out: 89.9 s gives the value 89 and the
    // label "1", 90 s gives 90 and "2".
    int seconds = static_cast<int>(std::trunc(SavedData::total_play_time));
    // nearbyint rounds halves to the even neighbour in the default rounding mode: 150 s gives 2.
    int minutes = static_cast<int>(std::nearbyint(seconds / 60.0));
    Plumora::GoogleAnalytics::TrackEvent("First Time", action, std::to_string(minutes), seconds);
    SavedData::SetInt(savedKey, 1);
}

void AnalyticsWrapper::Firebase_TrackAdLocationEvent(const std::string& adLocation) {
    // An event that comes too early is dropped, not kept for later. A first-launch version code of
    // 0 also holds it back.
    if (!Plumora::FirebaseWrapper::is_initialized() || SavedData::first_launch_version_code == 0) return;
    platform::EventAnalyticsSdk::Current()->LogEvent("ad_location", {{"ad_location", adLocation}});
}

void AnalyticsWrapper::Firebase_TrackTimeEvent(const std::string& name, bool) {
    // Rounded to the nearest whole second, unlike TrackEventOnce, which cuts the fraction off.
    double seconds = std::nearbyint(SavedData::total_play_time);
    platform::EventAnalyticsSdk::Current()->LogEvent(name + AppendABTestSuffix(), {{"time", seconds}});
}

void AnalyticsWrapper::Firebase_TrackTimeEventOnce(const std::string& key, const std::string& name, bool) {
    const std::string savedKey = TRACKED_PREFIX + key;
    if (SavedData::HasKey(savedKey)) return;
    Firebase_TrackTimeEvent("first_time_" + name, false);
    SavedData::SetInt(savedKey, 1);
}

void AnalyticsWrapper::Start() {
    if (instance && instance.get() != this) {
        // Removes only this component; the object and its other components stay.
        engine::Destroy(this);
        return;
    }
    instance = this;
    engine::KeepAcrossScenes(gameObject());
    Init();
    // Never unsubscribed: the wrapper lives as long as the program.
    AnimalEvents::OnUnlockAnimal.Add(this, &AnalyticsWrapper::OnAnimalUnlocked);
    StoryTimeEvents::OnStoryTimeStarted.Add(this, [](std::string key) { TrackStoryTimeStartedEvent(key); });
    StoryTimeEvents::OnStoryTimeFinished.Add(this, [](std::string key) { TrackStoryTimeFinishedEvent(key); });
}

void AnalyticsWrapper::TrackStoryTimeStartedEvent(const std::string& storyName) {
    const int minutes = WholePlayMinutes();
    // A story named "3 Forest" is reported as "Story Index 3 Started"; a name without a blank is
    // used whole.
    Plumora::GoogleAnalytics::TrackEvent("Stories", "Story Index " + FirstWord(storyName) + " Started",
                                         std::to_string(minutes), minutes);
}

void AnalyticsWrapper::TrackStoryTimeFinishedEvent(const std::string& storyName) {
    const int minutes = WholePlayMinutes();
    const IStoryTimeState* stories = storytime::State();
    // The count is read when the event arrives, and is 0 while no story state is available.
    const int finished = stories ? stories->FinishedStoryTimeCount() : 0;
    Plumora::GoogleAnalytics::TrackEvent("Stories", "Story Number " + std::to_string(finished) + " Finished",
                                         std::to_string(minutes), minutes);
    Plumora::GoogleAnalytics::TrackEvent("Stories", "Story Index " + FirstWord(storyName) + " Finished",
                                         std::to_string(minutes), minutes);
}

void AnalyticsWrapper::OnAnimalUnlocked(const std::string& animalKey) { TrackAnimalUnlockEvent(animalKey); }

void AnalyticsWrapper::TrackAnimalUnlockEvent(const std::string& animalKey) {
    const int minutes = WholePlayMinutes();
    const IAnimalRoster* animals = engine::Service<IAnimalRoster>::Get();
    // Taken from the roster at the moment of the event; without a roster the event still goes out,
    // with number 0.
    const int count = animals ? animals->GetUnlockedAnimalCount() : 0;
    Plumora::GoogleAnalytics::TrackEvent("Pets", "Pet Number " + std::to_string(count) + " Purchased",
                                         std::to_string(minutes), minutes);
    Plumora::GoogleAnalytics::TrackEvent("Pets", "Pet Key " + animalKey + " Purchased", std::to_string(minutes),
                                         minutes);
}

void AnalyticsWrapper::Init() {
    // Rounds down to the last full mark, so that marks passed in earlier runs are not reported
    // again: 12.4 play minutes give 10, and the next report is due at 15.
    last_minutes_tracked = static_cast<std::int32_t>(std::floor(PlayMinutes() / MINUTES_TRACK_INTERVAL)) *
                           MINUTES_TRACK_INTERVAL;
    totalAdsWatched = Plumora::SavedDataReader::GetInt(ADS_WATCHED_KEY, 0);
    // Ads already shown in this run become the baseline and are not counted in the first report.
    sessionAdsWatched = AdsShown();
    if (Plumora::IKitAds* ads = engine::Service<Plumora::IKitAds>::Get()) ads->InitAdsOverTime();
}

void AnalyticsWrapper::Update() {
    if (instance.get() != this) return;
    if (PlayMinutes() >= last_minutes_tracked + MINUTES_TRACK_INTERVAL) {
        // Moves on by one interval, not to the current time. If the play time jumps to 26 with the
        // last mark at 10, the next three frames handle 15, 20 and 25, and the first of them takes
        // the ads shown so far.
        last_minutes_tracked += MINUTES_TRACK_INTERVAL;
        const std::int32_t shown = AdsShown();
        // Must be worked out before the baseline moves. With 7 shown and a baseline of 4 it is 3,
        // the saved total grows by 3 and the baseline becomes 7.
        adsWatchedOverTime = shown - sessionAdsWatched;
        if (shown > sessionAdsWatched) {
            totalAdsWatched += shown - sessionAdsWatched;
            sessionAdsWatched = shown;
            SavedData::SetInt(ADS_WATCHED_KEY, totalAdsWatched);
        }
        // Sent even when no ad was shown, with 0. The action names the current play minute, which
        // can be later than the mark.
        Plumora::GoogleAnalytics::TrackEvent("Ads Watched Over Time", "Minute " + std::to_string(WholePlayMinutes()),
                                             std::to_string(adsWatchedOverTime), adsWatchedOverTime);
    }
    // Runs in every frame of the live instance, not just at the marks.
    if (Plumora::IKitAds* ads = engine::Service<Plumora::IKitAds>::Get()) ads->UpdateAdsOverTime();
}
