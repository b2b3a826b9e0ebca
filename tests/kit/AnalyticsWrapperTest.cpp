/*
 * Checks the game's tracking calls by reading the hits they leave in GoogleAnalytics::url_stack,
 * and in one test the events that reach the recording Firebase SDK. Play time is taken from
 * SavedData::total_play_time, which the tests set directly instead of letting it pass. Where a
 * component does the reporting, the test adds it to a GameObject and steps a frame before changing
 * the time or raising a story event. Tests empty the queue when they want to see only what comes
 * next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/KitTest.h"
#include "engine/core/GameObject.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "kit/analytics/PlumIntroAnalyticsTracker.h"
#include "story/StoryTimeManager.h"

using Plumora::GoogleAnalytics;

namespace {

/// Analytics left waiting for the configuration, so every hit stays in the queue to be read.
class AnalyticsWrapperTest : public testsupport::KitTest {
protected:
    AnalyticsWrapperTest() {
        SavedData::Init();
        // Queued ahead of GoogleAnalytics::Init, so that a draw made there finds the value.
        random->Push(0.1);
        GoogleAnalytics::Init();
    }

    /// The queued events as "category/action/label/value".
    static std::vector<std::string> Events() {
        std::vector<std::string> events;
        // Tests empty the queue with reset(), and the pointer then stays null until the next hit
        // creates the queue again. Null therefore means no events.
        if (!GoogleAnalytics::url_stack) return events;
        for (const auto& item : *GoogleAnalytics::url_stack) {
            if (QueryValue(item.url, "t") != "event") continue;
            events.push_back(QueryValue(item.url, "ec") + "/" + QueryValue(item.url, "ea") + "/" +
                             QueryValue(item.url, "el") + "/" + QueryValue(item.url, "ev"));
        }
        return events;
    }
};

TEST_F(AnalyticsWrapperTest, TrackEventOnceCarriesPlayMinutesRoundedHalfToEvenAndWholeSeconds) {
    struct Case {
        double playSeconds;
        const char* expected;
    };
    // The label is the play time in minutes, with halves going to the even number: 150 s is 2.5
    // and gives 2, 90 s is 1.5 and gives 2, 210 s is 3.5 and gives 4. The value is in seconds with
    // the fraction cut off, so 149.9 gives 149.
    const std::vector<Case> cases{{150, "First Time/Fed/2/150"},
                                  {90, "First Time/Fed/2/90"},
                                  {149.9, "First Time/Fed/2/149"},
                                  {210, "First Time/Fed/4/210"},
                                  {29, "First Time/Fed/0/29"}};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].playSeconds);
        GoogleAnalytics::url_stack.reset();
        SavedData::total_play_time = cases[i].playSeconds;
        // Each row needs its own key, because a key that has been sent once is silent from then
        // on.
        const std::string key = "fed " + std::to_string(i);
        AnalyticsWrapper::TrackEventOnce(key, "Fed");
        EXPECT_EQ(Events(), (std::vector<std::string>{cases[i].expected}));
        EXPECT_EQ(SavedData::GetInt("tracked " + key, 0), 1);
    }
}

TEST_F(AnalyticsWrapperTest, TrackEventOnceSendsOncePerKeyPerInstallation) {
    SavedData::total_play_time = 150;
    AnalyticsWrapper::TrackEventOnce("first feed", "Fed");
    AnalyticsWrapper::TrackEventOnce("first feed", "Fed");
    EXPECT_EQ(Events().size(), 1u);

    Relaunch();
    GoogleAnalytics::url_stack.reset();
    AnalyticsWrapper::TrackEventOnce("first feed", "Fed");
    // Shows that events still reach the queue after the relaunch, so the missing Fed event is due
    // to the saved mark.
    AnalyticsWrapper::GA_TrackEvent("Pets", "Pet Key cat Purchased", "3", 3);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Pets/Pet Key cat Purchased/3/3"}));
}

TEST_F(AnalyticsWrapperTest, AdsWatchedAreReportedAtEachFivePlayMinuteMark) {
    SavedData::SetInt(AnalyticsWrapper::ADS_WATCHED_KEY, 4);
    SavedData::total_play_time = 12.5 * 60;
    engine::GameObject::Create("Analytics")->AddComponent<AnalyticsWrapper>();
    // The first frame at 12.5 minutes sets the starting point, from which the next mark is minute
    // 15.
    StepFrames(1);
    SavedData::total_play_time = 15 * 60 - 1;
    StepFrames(1);
    EXPECT_TRUE(Events().empty());

    SavedData::total_play_time = 15 * 60;
    StepFrames(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Ads Watched Over Time/Minute 15/0/0"}));

    Plumora::AdServices::total_shown = 3;
    // The frame falls 30 s after the mark and the event still says minute 20. The second frame
    // must not report the same mark again.
    SavedData::total_play_time = 20 * 60 + 30;
    StepFrames(2);
    EXPECT_EQ(Events().back(), "Ads Watched Over Time/Minute 20/3/3");
    EXPECT_EQ(Events().size(), 2u);
    // The event carries the 3 ads shown, while the saved key adds them to the earlier count: 4 + 3
    // = 7.
    EXPECT_EQ(SavedData::GetInt(AnalyticsWrapper::ADS_WATCHED_KEY, 0), 7);

    // A copy made in a later scene removes itself and reports nothing.
    auto* copy = engine::GameObject::Create("Analytics 2")->AddComponent<AnalyticsWrapper>();
    SavedData::total_play_time = 25 * 60;
    StepFrames(2);
    EXPECT_NE(AnalyticsWrapper::instance.get(), copy);
    // Only one event is added for minute 25; a copy that went on running would have made it two.
    EXPECT_EQ(Events().size(), 3u);
}

TEST_F(AnalyticsWrapperTest, TimeEventsGoStraightToTheEventSdkButAdLocationsWaitForIt) {
    SavedData::total_play_time = 61.6;
    // Firebase is not initialised yet, and still the first of these two calls arrives, with 61.6 s
    // rounded to 62. The ad location sent after them is lost.
    AnalyticsWrapper::Firebase_TrackTimeEventOnce("start", "start_screen", true);
    AnalyticsWrapper::Firebase_TrackTimeEventOnce("start", "start_screen", true);
    AnalyticsWrapper::Firebase_TrackAdLocationEvent("respawn_golf");
    auto events = analytics->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "first_time_start_screen");
    EXPECT_EQ(events[0].parameters, (std::vector<platform::AnalyticsParameter>{{"time", 62.0}}));

    Plumora::FirebaseWrapper::InitializeFirebase();
    SavedData::first_launch_version_code = 1000000;
    AnalyticsWrapper::Firebase_TrackAdLocationEvent("respawn_golf");
    // The variable is a copy of the recorder's list, so it has to be fetched again to show the new
    // event.
    events = analytics->events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].name, "ad_location");
    EXPECT_EQ(events[1].parameters, (std::vector<platform::AnalyticsParameter>{{"ad_location", std::string("respawn_golf")}}));
}

TEST_F(AnalyticsWrapperTest, IntroCompanionMarksOnlyTheFirstRun) {
    ASSERT_TRUE(SavedData::first_run);
    engine::GameObject::Create("Intro")->AddComponent<PlumIntroAnalyticsTracker>();
    StepFrames(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Ads Watched Over Time/Minute 0/0/0"}));

    Relaunch();
    // Removes the hit of the first run, so that an empty list proves the second run sent nothing.
    GoogleAnalytics::url_stack.reset();
    engine::GameObject::Create("Intro")->AddComponent<PlumIntroAnalyticsTracker>();
    StepFrames(1);
    EXPECT_TRUE(Events().empty());
}

}  // namespace

TEST_F(AnalyticsWrapperTest, StoryStartsAndFinishesAreReportedByTheStoryEvents) {
    auto* wrapper = engine::GameObject::Create("Analytics")->AddComponent<AnalyticsWrapper>();
    // The component has to go through a frame before the story events are raised, so that it is
    // listening to them.
    StepFrames(1);
    ASSERT_EQ(AnalyticsWrapper::instance.get(), wrapper);
    GoogleAnalytics::url_stack.reset();
    SavedData::total_play_time = 200;  // 3 whole minutes
    // The 3 at the front of the story name comes back as the story index in the event. Finishing
    // gives two events, one with the number of finished stories and one with this index.
    StoryTimeManager::OnStoryTimeStarted.Invoke("3 Bubbles");
    StoryTimeManager::OnStoryTimeFinished.Invoke("3 Bubbles");
    // Without the house's story manager no story counts as finished.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Stories/Story Index 3 Started/3/3",
                                                  "Stories/Story Number 0 Finished/3/3",
                                                  "Stories/Story Index 3 Finished/3/3"}));
}
