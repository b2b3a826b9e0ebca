/*
 * Feeds the tracker a save string of the form mark|interstitials|rewarded, sets the play time in
 * seconds and calls Update by hand, then reads the outcome from the recorded analytics events and
 * from the string written back. SavedData has to be initialised before Update can load the
 * counters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/KitTest.h"
#include "ads/AdsOverTimeTracker.h"

using Plumora::AdsOverTimeTracker;

namespace {

class AdsOverTimeTrackerTest : public testsupport::KitTest {};

TEST_F(AdsOverTimeTrackerTest, WaitsForTheSavedDataThenReportsTheNextReachedMarkOnce) {
    AdsOverTimeTracker::Update();
    EXPECT_FALSE(AdsOverTimeTracker::initialized);

    SavedData::Init();
    SavedData::SetString(AdsOverTimeTracker::ADS_OVER_TIME_SAVEDATA_KEY, "60|3|2");
    // 130 minutes lie past the 120 mark, while the save says 60 was the last one reported.
    // Reporting writes 120 back as the new mark, so the repeated calls send nothing more.
    SavedData::total_play_time = 130 * 60;
    AdsOverTimeTracker::Update();
    AdsOverTimeTracker::Update();
    AdsOverTimeTracker::Update();

    auto events = analytics->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ads_in_120_mins");
    EXPECT_EQ(events[0].parameters, (std::vector<platform::AnalyticsParameter>{{"interstitial_ads", std::int64_t{3}},
                                                                               {"rewarded_ads", std::int64_t{2}}}));
    EXPECT_EQ(SavedData::GetString(AdsOverTimeTracker::ADS_OVER_TIME_SAVEDATA_KEY, ""), "120|3|2");

    AdsOverTimeTracker::TrackInterstitialAdWatched();
    AdsOverTimeTracker::TrackRewardAdWatched();
    EXPECT_EQ(SavedData::GetString(AdsOverTimeTracker::ADS_OVER_TIME_SAVEDATA_KEY, ""), "120|4|3");
}

TEST_F(AdsOverTimeTrackerTest, ALongSavedGameGetsTheMarksOnePerFrameAndDamagedCountersStartOver) {
    SavedData::Init();
    // The x spoils the whole string, including its mark of 60. Reporting therefore restarts at 30,
    // and 61 minutes cover both 30 and 60.
    SavedData::SetString(AdsOverTimeTracker::ADS_OVER_TIME_SAVEDATA_KEY, "60|x|2");
    SavedData::total_play_time = 61 * 60;
    AdsOverTimeTracker::Update();
    EXPECT_TRUE(log.HasContaining("AdsOverTimeTracker: the saved counters \"60|x|2\"")) << log.Dump();
    AdsOverTimeTracker::Update();
    AdsOverTimeTracker::Update();
    std::vector<std::string> names;
    for (const auto& event : analytics->events()) names.push_back(event.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ads_in_30_mins", "ads_in_60_mins"}));
}

TEST_F(AdsOverTimeTrackerTest, CountsReadFromTheSaveStopAtTheLargestNumberInsteadOfOverflowing) {
    SavedData::Init();
    // The first count already sits at the 32-bit limit. The second is one below it, so its first
    // increment reaches the limit and the next changes nothing.
    SavedData::SetString(AdsOverTimeTracker::ADS_OVER_TIME_SAVEDATA_KEY, "30|2147483647|2147483646");
    AdsOverTimeTracker::Initialize();
    AdsOverTimeTracker::TrackInterstitialAdWatched();
    AdsOverTimeTracker::TrackRewardAdWatched();
    AdsOverTimeTracker::TrackRewardAdWatched();
    EXPECT_EQ(SavedData::GetString(AdsOverTimeTracker::ADS_OVER_TIME_SAVEDATA_KEY, ""), "30|2147483647|2147483647");
}

}  // namespace
