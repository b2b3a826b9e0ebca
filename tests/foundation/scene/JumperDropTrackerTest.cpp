/*
 * Feeds small chains of steps to JumperDropTracker and checks which analytics events come out.
 * Step builds a step in memory and links it to its parents; Sent then reads back the recorded
 * names in the order they were sent. The tracker's last step is static, so whether a call sends
 * anything depends on the calls before it. The last test looks at steps loaded by name instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/KitTest.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/JumperDropEventSO.h"
#include "foundation/scene/JumperDropTracker.h"

namespace {

class JumperDropTrackerTest : public testsupport::KitTest {
protected:
    JumperDropTrackerTest() {
        // The tracker stays silent once the first run is over, so the flag has to be set before a
        // test can expect events.
        SavedData::first_run = true;
    }

    static std::shared_ptr<JumperDropEventSO> Step(std::string key, std::vector<std::shared_ptr<const JumperDropEventSO>> parents = {},
                                                   std::string suffix = {}) {
        auto step = std::make_shared<JumperDropEventSO>();
        step->analyticsKey = std::move(key);
        step->parentEvents = std::move(parents);
        step->addsSuffix = std::move(suffix);
        return step;
    }
    std::vector<std::string> Sent() const {
        std::vector<std::string> names;
        for (const auto& e : analytics->events()) names.push_back(e.name);
        return names;
    }
};

TEST_F(JumperDropTrackerTest, SendsOnlyStepsThatContinueTheChain) {
    auto first = Step("opened_house");
    auto second = Step("started_jumper", {first});
    auto elsewhere = Step("finished_ad", {second});
    JumperDropTracker::TrackJumperDropEventOnce(first);
    JumperDropTracker::TrackJumperDropEventOnce(first);  // a first step goes once
    JumperDropTracker::TrackJumperDropEventOnce(elsewhere);  // its parent was not the last step
    // The refused step must not move the chain on: second has first as its parent and could not
    // follow otherwise.
    EXPECT_EQ(JumperDropTracker::lastTrackedEvent, first);
    JumperDropTracker::TrackJumperDropEventOnce(second);
    JumperDropTracker::TrackJumperDropEventOnce(nullptr);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"jumper_drop_opened_house", "jumper_drop_started_jumper"}));
}

TEST_F(JumperDropTrackerTest, SuffixesAreSortedAndKeptForLaterSteps) {
    auto b = Step("one", {}, "_b");
    auto a = Step("two", {b}, "_a");
    auto c = Step("three", {a});
    // Step "two" adds "_a" after "_b" was gathered, yet is sent as "_a_b"; "three" adds nothing
    // and still carries both.
    for (const auto& step : {b, a, c}) JumperDropTracker::TrackJumperDropEventOnce(step);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"jumper_drop_one_b", "jumper_drop_two_a_b", "jumper_drop_three_a_b"}));
}

TEST_F(JumperDropTrackerTest, NothingIsSentAfterTheFirstRun) {
    SavedData::first_run = false;
    JumperDropTracker::TrackJumperDropEventOnce(Step("opened_house"));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(JumperDropTracker::lastTrackedEvent, nullptr);
}

TEST_F(JumperDropTrackerTest, AuthoredStepsAreSharedAndChained) {
    auto noAd = JumperDropEventSO::Load("no_ad_after_jumper");
    ASSERT_NE(noAd, nullptr);
    auto finished = JumperDropEventSO::Load("finished_jumper");
    ASSERT_NE(finished, nullptr);
    // Compares pointers: the parent link and a load by name must lead to one shared object, not to
    // equal copies.
    EXPECT_EQ(noAd->parentEvents.front(), finished);
    EXPECT_EQ(JumperDropEventSO::Load("finished_jumper"), finished);
    EXPECT_EQ(JumperDropEventSO::Load("no_such_step"), nullptr);
    EXPECT_TRUE(log.Has("JumperDropEventSO: no funnel step \"no_such_step\""));
}

}  // namespace
