#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/story/StoryRunFixture.h"
#include "creatures/Animal.h"
#include "engine/flowgraph/FlowMachine.h"
#include "house/HouseManager.h"
#include "story/StoryPriceSettlement.h"
#include "story/units/base/BaseUnit.h"

using namespace storytest;
using Keys = std::vector<std::string>;

namespace {

class StoryRunTest : public StoryRunFixture {
protected:
    StoryRunTest() {
        StoryTimeManager::OnStoryTimeStarted.Add([this](std::string key) { events.push_back("started " + key); });
        StoryTimeManager::OnStoryTimeLocked.Add([this](std::string key) { events.push_back("locked " + key); });
        StoryTimeManager::OnStoryTimeFinished.Add([this](std::string key) { events.push_back("finished " + key); });
    }
    /// Opens the story with one reward unit in hand and plays it until it stops.
    void OpenAndPlay(StoryTimeManager* stories, const std::string& key) {
        CurrencyManager::Instance->SetCurrency("reward", 1);
        ASSERT_TRUE(stories->OpenStory(key)) << log.Dump();
        EXPECT_EQ(Balance(), 0);
        EXPECT_EQ(Saved("Lost_Currency"), "reward;");
        ASSERT_TRUE(StepUntil([&] { return !stories->isStoryTimePlaying() && !stories->isStoryTimeStarting; }, 600))
            << log.Dump();
        StepFrames(2);
    }

    Keys events;
};

}  // namespace

TEST_F(StoryRunTest, AShortStoryPlaysHeadlessToItsEndAndNothingIsPaidTwice) {
    Graph("Short", kShortStory);
    Story("1_KitchenBreakfast", "Short");
    StoryTimeManager* stories = StartHouse();
    touches->EnableTouches(true);

    CurrencyManager::Instance->SetCurrency("reward", 1);
    ASSERT_TRUE(stories->OpenStory("1_KitchenBreakfast"));
    EXPECT_FALSE(touches->touchesEnabled());
    EXPECT_FALSE(stories->OpenStory("1_KitchenBreakfast"));  // already opening: refused, nothing paid
    EXPECT_EQ(Balance(), 0);
    ASSERT_TRUE(StepUntil([&] { return Playing(); }, 10));
    EXPECT_EQ(Saved("Last_Story_Started"), "1_KitchenBreakfast");
    ASSERT_TRUE(StepUntil([&] { return !Playing(); }, 600)) << log.Dump();
    StepFrames(1);

    EXPECT_EQ(Saved("Story_Played"), "1");
    EXPECT_EQ(transitions->State(), TransitionState::AnimateInDone);
    EXPECT_TRUE(touches->touchesEnabled());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(events, (Keys{"started 1_KitchenBreakfast", "locked 1_KitchenBreakfast", "finished 1_KitchenBreakfast"}));
    EXPECT_EQ(world.calls, (Keys{"quiet hints", "interface off", "interface on"}));
    EXPECT_EQ(engine::GameObject::Find("StoryTime 1_KitchenBreakfast"), nullptr);
    EXPECT_EQ(Saved("Lost_Currency"), "");
    EXPECT_EQ(Saved("Last_Story_Started"), "");

    // A late second end (an end unit reached twice) settles nothing again.
    stories->EndStoryTime({});
    EXPECT_EQ(events.size(), 3u);

    stories = RestartHouse();
    EXPECT_EQ(Balance(), 0);  // the stake was spent on a story that played
    EXPECT_TRUE(stories->IsStoryTimeFinished("1_KitchenBreakfast"));
    EXPECT_FALSE(stories->OpenStory("1_KitchenBreakfast"));
}

TEST_F(StoryRunTest, AStartThatCannotHappenLeavesTheGameGoingAndGivesTheStakeBackOnce) {
    struct Case {
        const char* key;
        const char* flow;
        const char* graph;  // nullptr: no such flow asset
        const char* logged;
    };
    const Case cases[] = {
        {"1_Unbound", "Unbound",
         R"({"variables": [{"name": "Animal any 3", "type": "Animal"}], "units": [{"id": "start", "type": "Start"}]})",
         "variable \"Animal any 3\" found nothing to bind to"},
        {"2_Invalid", "Invalid", R"({"units": [{"id": "x", "type": "NoSuchUnit"}]})", "NoSuchUnit"},
        {"3_Missing", "Missing", nullptr, "did not load"},
        {"4_Holder", "Holder",
         R"({"variables": [{"name": "Swing", "type": "Transform"}], "units": [{"id": "start", "type": "Start"}]})",
         "variable \"Swing\" found nothing to bind to"},
    };
    for (const Case& c : cases) {
        if (c.graph) Graph(c.flow, c.graph);
        Story(c.key, c.flow);
    }
    StoryTimeManager* stories = StartHouse();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        log.Clear();
        events.clear();
        world.calls.clear();
        OpenAndPlay(stories, c.key);
        EXPECT_TRUE(log.HasContaining(c.logged)) << log.Dump();
        EXPECT_TRUE(events.empty());
        ASSERT_TRUE(StepUntil([&] { return transitions->State() == TransitionState::AnimateInDone; }, 300));
        EXPECT_EQ(Balance(), 1);
        EXPECT_EQ(Saved("Lost_Currency"), "");
        EXPECT_TRUE(touches->touchesEnabled());
        EXPECT_FALSE(stories->isStoryTimeStarting);
        EXPECT_EQ(world.calls, (Keys{"marker " + std::string(c.key)}));
        EXPECT_EQ(engine::GameObject::Find("StoryTime " + std::string(c.key)), nullptr);
        EXPECT_NE(std::find(stories->ActiveStoryTimes.begin(), stories->ActiveStoryTimes.end(), c.key),
                  stories->ActiveStoryTimes.end());
    }
    stories = RestartHouse();
    EXPECT_EQ(Balance(), 1);  // given back once, not again at the next start
}

TEST_F(StoryRunTest, AGraphThatBreaksMidRunEndsTheStoryUnfinishedAndRestoresTheHouse) {
    Graph("Breaks", kBreakingStory);
    std::string error;
    Story("1_Breaks", "Breaks", {*StoryTimePrice::Parse("reward/1", error)});
    StoryTimeManager* stories = StartHouse();
    CurrencyManager::Instance->SetCurrency("reward", 1);
    ASSERT_TRUE(stories->OpenStory("1_Breaks"));
    ASSERT_TRUE(StepUntil([&] { return Playing(); }, 10));
    engine::Time::SetTimeScale(0.1f);  // paused when it broke
    ASSERT_TRUE(StepUntil([&] { return !Playing(); }, 3000)) << log.Dump();
    StepFrames(1);

    EXPECT_TRUE(log.HasContaining("the prop is missing")) << log.Dump();
    EXPECT_EQ(events, (Keys{"started 1_Breaks"}));  // never finished
    EXPECT_FALSE(stories->IsStoryTimeFinished("1_Breaks"));
    EXPECT_EQ(stories->ActiveStoryTimes, (Keys{"1_Breaks"}));
    EXPECT_TRUE(touches->touchesEnabled());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(Balance(), 1);
    EXPECT_TRUE(world.rewards.empty());
    EXPECT_EQ(Saved("Lost_Currency"), "");
    EXPECT_EQ(Saved("Last_Story_Started"), "");
    EXPECT_EQ(stories->activeFlowMachine(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return transitions->State() == TransitionState::AnimateInDone; }, 300));

    stories = RestartHouse();
    EXPECT_EQ(Balance(), 1);
}

TEST_F(StoryRunTest, EachRewardEntryDropsOnePickupWorthOneWhateverItsAmount) {
    std::string error;
    Story("1_Rewards", "None", {*StoryTimePrice::Parse("reward/3", error), *StoryTimePrice::Parse("star/1", error)});
    Story("2_More", "None", {*StoryTimePrice::Parse("reward/3", error), *StoryTimePrice::Parse("star/1", error)});
    StoryTimeManager* stories = StartHouse();
    stories->SetStoryTimeAsFinished("1_Rewards");
    EXPECT_EQ(world.rewards, (Keys{"reward 1", "star 1"}));

    // Without a house to show them, the pickups are kept as saved floor records.
    engine::Service<IStoryRunWorld>::Reset();
    auto* records = engine::GameObject::Create("HouseManager")->AddComponent<HouseManager>();
    StepFrames(1);
    const std::size_t before = records->collectablesData.size();
    stories->SetStoryTimeAsFinished("2_More");
    ASSERT_EQ(records->collectablesData.size(), before + 2);
    for (std::size_t i = before; i < records->collectablesData.size(); ++i) {
        EXPECT_EQ(records->collectablesData[i]->amount, 1);
        EXPECT_EQ(records->collectablesData[i]->type, CollectibleType::Currency);
    }
    EXPECT_EQ(records->collectablesData[before]->key, "reward");
    EXPECT_EQ(records->collectablesData[before + 1]->key, "star");
}

TEST(StoryPriceSettlementTest, TheKthCraftedPriceConsumesTheKthChosenItem) {
    using Type = StoryTimePriceRequirementType;
    struct Case {
        const char* name;
        std::vector<StoryTimePriceRequirement> prices;
        std::vector<int> chosen;
        Keys calls;
        int drawings;
    };
    const Case cases[] = {
        {"two drawing prices, one chosen drawing", {{Type::CraftedItem, "0|0|true"}, {Type::CraftedItem, "0|0|true"}},
         {7}, {"delete 7"}, 2},
        {"kept drawing", {{Type::CraftedItem, "0"}}, {7}, {}, 1},
        {"deleted hat, kept hat taken off", {{Type::CraftedItem, "1|1|TRUE"}, {Type::CraftedItem, "1|0|false"}},
         {3, 4}, {"delete 3", "take off 4"}, 0},
        {"bare value moves on without consuming", {{Type::CraftedItem, "drawing"}, {Type::CraftedItem, "0|2|true"}},
         {5, 6}, {"delete 6"}, 2},
        {"other kinds and prices change nothing",
         {{Type::Currency, "reward/1"}, {Type::Ad, ""}, {Type::CraftedItem, "2|0|true"}, {Type::CraftedItem, "0|0|true"}},
         {8, 9}, {"delete 8"}, 1},  // k stays on the other kind
        {"malformed long form consumes nothing", {{Type::CraftedItem, "0|true"}, {Type::CraftedItem, "0|0|true"}},
         {1}, {"delete 1"}, 1},
    };
    for (const Case& c : cases) {
        RecordingWorld world;
        world.hats[4] = true;
        StoryPriceSettlement::Settle(c.prices, c.chosen, world);
        EXPECT_EQ(world.calls, c.calls) << c.name;
        EXPECT_EQ(StoryPriceSettlement::RequiredDrawings(c.prices), c.drawings) << c.name;
    }
}

TEST_F(StoryRunTest, ASkipEndsTheStoryThroughItsGraphOrAtOnceWhenTheGraphHasNoSkipAndUncoversTheHouse) {
    Graph("Long", R"({
      "units": [{"id": "start", "type": "Start"}, {"id": "wait", "type": "DelayStoryTimeAction", "values": {"Time": 60}},
                {"id": "end", "type": "EndStoryTimeUnit"}],
      "control": [{"from": "start", "output": "trigger", "to": "wait", "input": "In"},
                  {"from": "wait", "output": "OnComplete", "to": "end", "input": "In"}]})");
    Graph("Skippable", R"({
      "units": [{"id": "start", "type": "Start"}, {"id": "wait", "type": "DelayStoryTimeAction", "values": {"Time": 60}},
                {"id": "skip", "type": "CustomEvent", "settings": {"event": "SkipStoryTime"}},
                {"id": "end", "type": "EndStoryTimeUnit"}],
      "control": [{"from": "start", "output": "trigger", "to": "wait", "input": "In"},
                  {"from": "skip", "output": "trigger", "to": "end", "input": "In"}]})");
    Story("1_Long", "Long");
    Story("2_Skippable", "Skippable");
    StoryTimeManager* stories = StartHouse();
    for (const char* key : {"1_Long", "2_Skippable"}) {
        SCOPED_TRACE(key);
        CurrencyManager::Instance->SetCurrency("reward", 1);
        ASSERT_TRUE(stories->OpenStory(key));
        ASSERT_TRUE(StepUntil([&] { return Playing(); }, 10));
        StepSeconds(1);
        engine::Time::SetTimeScale(0.1f);
        stories->Runner()->SkipStoryTime();
        StepFrames(1);
        EXPECT_FALSE(Playing());
        EXPECT_TRUE(stories->IsStoryTimeFinished(key));
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_TRUE(touches->touchesEnabled());
        EXPECT_EQ(Saved("Lost_Currency"), "");
        // Skipped before the graph lifted the opening's cover: the house is uncovered all the same.
        EXPECT_TRUE(StepUntil([&] { return transitions->State() == TransitionState::AnimateInDone; }, 300));
    }
}

TEST_F(StoryRunTest, ACreatureThatNeverGetsReadyDoesNotHoldTheStory) {
    class StuckCreature : public Animal {
    public:
        std::string GetAnimalKey() override { return animalKey; }
        void GetInterrupted(bool, Callback) override {}
        void GetReadyForStoryTime(EmptyAction*, Callback) override {}  // never reports
    };
    Story("1_Stuck", "None");
    StoryTimeManager* stories = StartHouse();
    auto* creature = engine::GameObject::Create("cat")->AddComponent<StuckCreature>();
    creature->animalKey = "cat";
    bool ready = false;
    stories->Runner()->SetupAnimals({creature}, [&] { ready = true; });
    StepSeconds(StoryTimeRunner::kSetupTimeLimit - 0.5f);
    EXPECT_FALSE(ready);
    StepSeconds(1);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(log.HasContaining("did not get ready for the story in time")) << log.Dump();

    bool empty = false;
    stories->Runner()->SetupAnimals({}, [&] { empty = true; });
    EXPECT_TRUE(empty);  // at once
}
