/*
 * Checks the queue that loads story flows one after another, and the entries it holds. Adding to
 * an idle container starts a load at once; when that load ends, OnLoad passes on the key and the
 * next waiting entry starts, high priority before low. The flow assets are registered in memory
 * and stepped frames move the loads along. The order is observed in two ways: from the entry
 * states seen frame by frame, and from the keys OnLoad has reported.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"
#include "engine/core/Resources.h"
#include "engine/flowgraph/FlowGraphAsset.h"
#include "story/PreloadableStoryTime.h"
#include "story/PreloadableStoryTimeContainer.h"

namespace {

using Keys = std::vector<std::string>;

/// Flow assets "Story Flows/<key>" for every key; a load completes on the frame after it starts.
class PreloadableStoryTimeContainerTest : public testsupport::EngineTest {
protected:
    // The assets are registered before any test adds an entry, because an entry added to an idle
    // container looks for its asset straight away. The listener keeps the keys in the order in
    // which their loads end.
    PreloadableStoryTimeContainerTest() {
        for (const char* key : {"a", "b", "c", "d"}) {
            auto asset = std::make_shared<engine::FlowGraphAsset>();
            asset->name = key;
            asset->definition = nlohmann::json::parse(R"({"units": [{"id": "start", "type": "Start"}]})");
            engine::Resources::Register(std::string("Story Flows/") + key, asset);
        }
        container.OnLoad.Add([this](const std::string& key) { loaded.push_back(key); });
    }

    // Uses one string both as the container's key and as the asset's name. The test for a missing
    // asset needs the two to differ, so it calls the container itself.
    void Add(const std::string& key, LoadPriority priority = LoadPriority::Low) {
        container.Add(key, std::make_shared<PreloadableStoryTime>(key), priority);
    }
    /// The keys whose load is running now.
    Keys Loading() const {
        Keys keys;
        for (const auto& [key, entry] : container.Prefabs)
            if (entry->State() == PreloadableState::Loading) keys.push_back(key);
        return keys;
    }
    /// Steps until nothing loads, recording which entry was loading at each step.
    Keys RunLoads() {
        Keys order;
        // The limit of 20 frames keeps a stuck queue from hanging the test. A key is noted only
        // when it differs from the last one, so an entry that loads over several frames appears
        // once. Two entries loading side by side could alternate in the list.
        for (int frame = 0; frame < 20 && container.IsLoading; ++frame) {
            for (const std::string& key : Loading())
                if (order.empty() || order.back() != key) order.push_back(key);
            StepFrames(1);
        }
        return order;
    }

    PreloadableStoryTimeContainer container;
    Keys loaded;
};

}  // namespace

TEST_F(PreloadableStoryTimeContainerTest, LoadsOneAtATimeHighBeforeOlderLowAndInInsertionOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, LoadPriority>> queued;  // after the first has started
        Keys order;
    };
    const std::vector<Case> cases = {
        {"three low while idle", {{"b", LoadPriority::Low}, {"c", LoadPriority::Low}}, {"a", "b", "c"}},
        {"a high one overtakes older low ones",
         {{"b", LoadPriority::Low}, {"c", LoadPriority::High}, {"d", LoadPriority::Low}},
         {"a", "c", "b", "d"}},
        {"two high ones keep their order", {{"b", LoadPriority::High}, {"c", LoadPriority::High}}, {"a", "b", "c"}},
    };
    for (const Case& test : cases) {
        // Empties the container so that the next case starts idle; the checks at the end of the
        // case before made sure that no load was still running.
        container.Prefabs.clear();
        loaded.clear();
        // The container is idle, so this entry starts at once and stays first in each expected
        // order, even when high ones follow. In the second case b, c and d then wait; c is high
        // and goes next, and b and d keep the order in which they were added.
        Add("a", LoadPriority::Low);
        EXPECT_TRUE(container.IsLoading) << test.name;
        EXPECT_EQ(Loading(), Keys{"a"}) << test.name;
        for (const auto& [key, priority] : test.queued) Add(key, priority);
        EXPECT_EQ(Loading(), Keys{"a"}) << test.name << ": only one load at a time";
        EXPECT_EQ(RunLoads(), test.order) << test.name;
        EXPECT_EQ(loaded, test.order) << test.name;
        EXPECT_FALSE(container.IsLoading) << test.name;
        for (const auto& [key, entry] : container.Prefabs) {
            EXPECT_EQ(entry->State(), PreloadableState::Done) << test.name << " " << key;
            ASSERT_TRUE(entry->Template) << test.name << " " << key;
            EXPECT_EQ(entry->Template->name, key);
        }
    }
}

TEST_F(PreloadableStoryTimeContainerTest, AKeyAddedTwiceKeepsItsFirstEntryAndPriority) {
    Add("a");
    Add("b", LoadPriority::Low);
    // Kept to compare identity: the second Add below brings a new object, which must be dropped
    // together with its high priority. Raising a waiting entry is done through TryQueueLoad
    // instead.
    auto first = container.Find("b");
    Add("b", LoadPriority::High);
    EXPECT_EQ(container.Find("b"), first);
    EXPECT_EQ(first->priority, LoadPriority::Low);
    EXPECT_EQ(container.Prefabs.size(), 2u);
}

TEST_F(PreloadableStoryTimeContainerTest, OpeningAWaitingLowEntryKeepsItLowWhileAHighOneWaits) {
    // Occupies the loader, so that the two entries added next have to wait.
    Add("a");
    Add("b", LoadPriority::Low);
    Add("c", LoadPriority::High);
    // The story being opened asks for its entry; a load is running, so it waits as it is.
    EXPECT_TRUE(container.TryQueueLoad("b", LoadPriority::Low));
    EXPECT_EQ(container.Find("b")->priority, LoadPriority::Low);
    // A key that was never added is refused.
    EXPECT_FALSE(container.TryQueueLoad("zz", LoadPriority::High));
    EXPECT_EQ(RunLoads(), (Keys{"a", "c", "b"}));
}

TEST_F(PreloadableStoryTimeContainerTest, AHighRequestWhileLoadingRaisesTheEntryAndAnIdleRequestStartsAtOnce) {
    Add("a");
    Add("b", LoadPriority::Low);
    Add("c", LoadPriority::Low);
    EXPECT_TRUE(container.TryQueueLoad("c", LoadPriority::High));
    EXPECT_EQ(container.Find("c")->priority, LoadPriority::High);
    // A high request while a load runs starts it beside the running one.
    EXPECT_EQ(Loading(), (Keys{"a", "c"}));
    // Only the last key is compared, since the recording may switch back and forth while a and c
    // load together.
    EXPECT_EQ(RunLoads().back(), "b");
    EXPECT_EQ(loaded, (Keys{"a", "c", "b"}));
}

TEST_F(PreloadableStoryTimeContainerTest, AnEntryRemovedWhileLoadingStillRaisesOnLoadAndTheNextStarts) {
    Add("a");
    Add("b");
    Add("c");
    // Removal takes the entry out of the lookup but does not stop its load. The end of that load
    // must still be reported, because it is what lets b start.
    container.RemoveStoryTime("a");
    EXPECT_EQ(container.Find("a"), nullptr);
    EXPECT_TRUE(container.IsLoading);
    // Stops at the first report, so that b can be seen while it is still loading.
    ASSERT_TRUE(StepUntil([&] { return !loaded.empty(); }, 10));
    EXPECT_EQ(loaded.front(), "a");
    EXPECT_EQ(Loading(), Keys{"b"});
    RunLoads();
    EXPECT_EQ(loaded, (Keys{"a", "b", "c"}));
    EXPECT_FALSE(container.IsLoading);
}

TEST_F(PreloadableStoryTimeContainerTest, AnEntryLoadsOnceAndADoneEntryAnswersAtOnce) {
    auto entry = std::make_shared<PreloadableStoryTime>("b");
    std::vector<PreloadableState> states;
    entry->OnStateChanged.Add([&](PreloadableState state) { states.push_back(state); });
    int answers = 0, repeatedLoadAnswers = 0;
    // No call to Load is needed first: this starts the load and keeps the callback until it ends.
    // The Load that follows finds the entry busy, and its callback is never called.
    entry->GetStoryTime([&](PreloadableStoryTime::Prefab prefab) {
        ++answers;
        ASSERT_TRUE(prefab);
        EXPECT_EQ(prefab->name, "b");
    });
    entry->Load([&](PreloadableStoryTime::Prefab) { ++repeatedLoadAnswers; });  // already loading
    EXPECT_EQ(answers, 0);
    StepFrames(2);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(repeatedLoadAnswers, 0);
    EXPECT_EQ(states, (std::vector<PreloadableState>{PreloadableState::Loading, PreloadableState::Done}));

    // The template is already there, so the callback runs inside this call. The two recorded
    // states at the end show that neither this nor the later Load began a second load.
    entry->GetStoryTime([&](PreloadableStoryTime::Prefab prefab) {
        ++answers;
        EXPECT_EQ(prefab, entry->Template);
    });
    EXPECT_EQ(answers, 2) << "a done entry answers without a frame";
    entry->Load([&](PreloadableStoryTime::Prefab) { ++repeatedLoadAnswers; });
    StepFrames(2);
    EXPECT_EQ(repeatedLoadAnswers, 0);
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(PreloadableStoryTimeContainerTest, AMissingFlowAssetCompletesWithNothingAndTheQueueGoesOn) {
    // The container's key and the asset's name differ here, which shows that OnLoad reports the
    // container's key. Nothing is registered under the asset's name, so the entry must still reach
    // Done, with a null template, or the entry behind it would never start.
    container.Add("gone", std::make_shared<PreloadableStoryTime>("no such flow"), LoadPriority::Low);
    Add("a");
    RunLoads();
    EXPECT_EQ(loaded, (Keys{"gone", "a"}));
    EXPECT_EQ(container.Find("gone")->State(), PreloadableState::Done);
    EXPECT_EQ(container.Find("gone")->Template, nullptr);
    EXPECT_FALSE(container.IsLoading);
}
