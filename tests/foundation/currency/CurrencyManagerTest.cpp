/*
 * Follows currency balances through changes, saving, announcements and restarts. A change made
 * through the manager alters the balance, writes it to the saved data and announces the new value,
 * so the tests compare these three together. Story events drive the refunds: a start is recorded
 * in the saved data, the matching finish clears the record, and the next load of the house pays
 * back what is still open. Order matters, because a new manager must have read the saved records
 * before the load event is raised.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/support/CurrencyFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "screens/StoryTimeScriptableObject.h"

using Announcements = std::vector<std::pair<std::string, int>>;

namespace {

// Adds the two steps shared by the refund tests: a house with a story catalogue, and a restart.
// Saved data lives on across the restarts within a test, and that is how an unfinished story
// reaches the next run.
class CurrencyManagerTest : public CurrencyFixture {
protected:
    /// The house's story manager with a catalogue of one story, "01_Picnic", priced 2 reward units
    /// and 5 stars (a drawing and an ad besides, which are no currency).
    StoryTimeManager* StartHouseStories() {
        auto picnic = std::make_shared<StoryTimeScriptableObject>();
        picnic->name = "01_Picnic";
        // A currency price is written as name, slash, amount. The crafted item, the ad and the
        // empty currency entry must add nothing to a refund.
        picnic->price = {{StoryTimePriceRequirementType::Currency, "reward/2"},
                         {StoryTimePriceRequirementType::CraftedItem, "0"},
                         {StoryTimePriceRequirementType::Currency, "star/5"},
                         {StoryTimePriceRequirementType::Ad, ""},
                         {StoryTimePriceRequirementType::Currency, ""}};
        auto broken = std::make_shared<StoryTimeScriptableObject>();
        broken->name = "02_Broken";
        // Two unusable prices stand before a good one, so a refund that gave up at the first bad
        // entry would never reach the bolt.
        broken->price = {{StoryTimePriceRequirementType::Currency, "gem/1"},
                         {StoryTimePriceRequirementType::Currency, "reward/x"},
                         {StoryTimePriceRequirementType::Currency, "bolt/1"}};
        auto stories = engine::GameObject::Create("StoryTime")->AddComponent<StoryTimeManager>();
        stories->manager = StoryTimeManagerData::Create({{"01_Picnic", picnic}, {"02_Broken", broken}});
        stories->waitForAnimalManager = false;  // no creatures in this scene
        StepFrames(1);
        return stories;
    }
    /// The house loads again after the app was closed: a new run of the program.
    void RestartIntoHouse(StoryTimeManager* stories) {
        StartManager();
        // The new manager announces its loaded balances on starting. Clearing the list between
        // that and the load event leaves only the refunds to compare.
        announced.clear();
        StoryTimeManager::OnStoryTimeManagerLoad.Invoke();
        (void)stories;
    }
};

TEST_F(CurrencyManagerTest, FirstRunCreatesEveryCurrencyAtZeroWithOneAnnouncementEach) {
    StartManager();
    EXPECT_EQ(CurrencyManager::Instance.get(), manager);
    // The comparison is by order as well: one announcement for each currency, in the order of the
    // catalogue.
    EXPECT_EQ(announced, (Announcements{{"reward", 0}, {"star", 0}, {"bolt", 0}}));
    for (const char* key : {"Currency_reward", "Currency_star", "Currency_bolt"}) EXPECT_EQ(Saved(key), "0") << key;
    EXPECT_EQ(manager->currentCurrencies.size(), 3u);
    EXPECT_EQ(manager->rewardCurrency.name, "reward");
    EXPECT_EQ(manager->starCurrency.name, "star");

    // The next run reads the saved balances; a damaged one is reported and read as 0, untouched.
    SavedData::SetInt("Currency_star", 7);
    SavedData::SetString("Currency_bolt", "lots");
    SavedData::SetInt("Reward_Currency_Collected", 4);
    announced.clear();
    StartManager();
    EXPECT_EQ(announced, (Announcements{{"reward", 0}, {"star", 7}, {"bolt", 0}}));
    EXPECT_EQ(manager->GetRewardCurrencyCollected(), 4);
    EXPECT_TRUE(log.Has("CurrencyManager: the saved \"Currency_bolt\" is not a whole number (\"lots\"); 0 is used "
                        "instead"));
    EXPECT_EQ(Saved("Currency_bolt"), "lots");

    // A second manager removes itself.
    engine::GameObject::Create("CurrencyManager (copy)")->AddComponent<CurrencyManager>();
    // The surplus manager's object is gone only after a frame has run, so the lookup by name has
    // to follow the step.
    StepFrames(1);
    EXPECT_EQ(CurrencyManager::Instance.get(), manager);
    EXPECT_EQ(engine::GameObject::Find("CurrencyManager (copy)"), nullptr);
}

TEST_F(CurrencyManagerTest, ChangesAreSavedAndAnnouncedAndOnlyEarnedRewardUnitsAreCounted) {
    StartManager();
    struct Case {
        const char* key;
        int amount;
        bool countCollected;
        int balance;
        int counter;
    };
    // The rows build on one another. The counter rises only for a positive amount of "reward" with
    // the flag set: after the first three rows the balance has gone 1, 2, 1 while the counter
    // stays at 1. The last row shows that a balance may fall below zero.
    const Case cases[] = {
        {"reward", 1, true, 1, 1},  {"reward", 1, false, 2, 1}, {"reward", -1, true, 1, 1},
        {"star", 4, true, 4, 1},    {"reward", 2, true, 3, 3},  {"bolt", -3, true, -3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.amount));
        announced.clear();
        manager->ChangeCurrency(c.key, c.amount, c.countCollected);
        EXPECT_EQ(manager->GetCurrencyAmount(c.key), c.balance);
        EXPECT_EQ(Saved(std::string("Currency_") + c.key), std::to_string(c.balance));
        EXPECT_EQ(announced, (Announcements{{c.key, c.balance}}));
        EXPECT_EQ(manager->GetRewardCurrencyCollected(), c.counter);
        EXPECT_EQ(Saved("Reward_Currency_Collected"), std::to_string(c.counter));
    }
    EXPECT_EQ(Hits("Earned%20Currency%20Token"), 1) << "sent the first time only";
    EXPECT_EQ(manager->GetStarsCollected(), 4.0f);

    // Setting replaces the balance and does not add to it: bolt goes from -3 to 12, not to 9.
    manager->SetCurrency("bolt", 12);
    EXPECT_EQ(Saved("Currency_bolt"), "12");
    EXPECT_EQ(announced.back(), (std::pair<std::string, int>{"bolt", 12}));
}

TEST_F(CurrencyManagerTest, KeysOutsideTheCatalogueAndOverflowsLeaveTheBalancesWhole) {
    StartManager();
    announced.clear();
    manager->ChangeCurrency("gem", 5, true);
    manager->SetCurrency("gem", 5);
    // Reading an unknown key gives 0 and creates nothing: there is no saved entry and no
    // announcement.
    EXPECT_EQ(manager->GetCurrencyAmount("gem"), 0);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(Saved("Currency_gem"), "<absent>");
    EXPECT_TRUE(log.Has("CurrencyManager.ChangeCurrency: the currency \"gem\" is not in the currency catalogue; it is "
                        "skipped"));

    manager->SetCurrency("star", std::numeric_limits<int>::max() - 1);
    // One unit below the limit, adding 10 would pass the largest int, so the balance stops at the
    // limit and that value is saved.
    manager->ChangeCurrency("star", 10, false);
    EXPECT_EQ(manager->GetCurrencyAmount("star"), std::numeric_limits<int>::max());
    EXPECT_EQ(Saved("Currency_star"), std::to_string(std::numeric_limits<int>::max()));
}

TEST_F(CurrencyManagerTest, StarsNeededGrowWithTheRewardCounterTowardEightyThree) {
    // The need stays at 3 for small and negative counters, then climbs ever more slowly: 11 at 10,
    // 46 at 100, 70 at 1000. The entries at the limits of int catch a formula whose sums or
    // products wrap there.
    const std::pair<int, int> telling[] = {{0, 3},    {3, 3},     {4, 3},    {5, 4},     {6, 6},
                                           {10, 11},  {20, 20},   {50, 35},  {100, 46},  {1000, 70},
                                           {-5, 3},   {159978, 82},
                                           {std::numeric_limits<int>::max() - 20, 82},
                                           {std::numeric_limits<int>::max(), 82},
                                           {std::numeric_limits<int>::min(), 3}};
    for (auto [counter, stars] : telling) EXPECT_EQ(CurrencyManager::NeededStarsForReward(counter), stars) << counter;
    int previous = 0;
    // Walks the counters one by one: the need may stay level but must not drop, and it stays below
    // 83. The fatal checks stop at the first counter that breaks this.
    for (int n = 0; n <= 1000; ++n) {
        int stars = CurrencyManager::NeededStarsForReward(n);
        ASSERT_GE(stars, previous) << n;
        ASSERT_LT(stars, 83) << n;
        previous = stars;
    }
    StartManager();
    manager->SetRewardCurrencyCollected(5);
    EXPECT_EQ(manager->GetNeededStarsForNextReward(), 4);
    EXPECT_EQ(Saved("Reward_Currency_Collected"), "5");

    // A damaged counter near the limit stays there rather than wrapping to a negative count.
    manager->SetRewardCurrencyCollected(std::numeric_limits<int>::max() - 1);
    // One below the limit plus 5 would wrap, so the counter stops at the largest int, and the
    // stars needed stay at 82.
    manager->ChangeCurrency("reward", 5, true);
    EXPECT_EQ(manager->GetRewardCurrencyCollected(), std::numeric_limits<int>::max());
    EXPECT_EQ(Saved("Reward_Currency_Collected"), std::to_string(std::numeric_limits<int>::max()));
    EXPECT_EQ(manager->GetNeededStarsForNextReward(), 82);
    EXPECT_TRUE(log.HasContaining("the reward counter would pass the largest count"));
}

TEST_F(CurrencyManagerTest, AStoryLeftUnfinishedIsPaidBackUnitByUnitAtTheNextHouseLoad) {
    StartManager();
    StoryTimeManager* stories = StartHouseStories();
    manager->ChangeCurrency("reward", 4, true);
    // Raising the event only records the story; nothing is charged here. The refund therefore
    // comes on top of the 4 units: 4 + 2 = 6 reward units and 0 + 5 = 5 stars.
    StoryTimeManager::OnStoryTimeStarted.Invoke("01_Picnic");
    EXPECT_EQ(Saved("Last_Story_Started"), "01_Picnic");

    RestartIntoHouse(stories);
    EXPECT_EQ(manager->GetCurrencyAmount("reward"), 6);
    EXPECT_EQ(manager->GetCurrencyAmount("star"), 5);
    // Each unit is its own change with its own announcement, in the order of the price list: two
    // reward units, then five stars.
    EXPECT_EQ(announced, (Announcements{{"reward", 5}, {"reward", 6}, {"star", 1}, {"star", 2}, {"star", 3},
                                        {"star", 4}, {"star", 5}}));
    EXPECT_EQ(manager->GetRewardCurrencyCollected(), 4) << "refunds are not earnings";
    // Both records are emptied once the refund is made; left in place, they would pay out again at
    // the next load.
    EXPECT_EQ(Saved("Last_Story_Started"), "");
    EXPECT_EQ(Saved("Lost_Currency"), "");
    EXPECT_EQ(manager->lastStartedStory, "");

    // Finished before the app closed: nothing comes back.
    StoryTimeManager::OnStoryTimeStarted.Invoke("01_Picnic");
    // The finish is entered in the list without raising the finish event, so the start record is
    // still saved at the restart. The manager has to consult the list to know that nothing is
    // owed.
    stories->FinishedStoryTimes.push_back("01_Picnic");
    RestartIntoHouse(stories);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(Saved("Last_Story_Started"), "");
}

TEST_F(CurrencyManagerTest, LostUnitsArePaidBackOnceEachAndNotAgainThroughTheStoryPrice) {
    StartManager();
    StoryTimeManager* stories = StartHouseStories();
    // The record is split at the semicolons. Empty and blank pieces and the unknown "gem" are
    // passed over, which leaves two reward units.
    manager->SetLostCurrencyString("reward;;reward; ;gem;");
    EXPECT_EQ(manager->lostCurrencyString, "reward;;reward; ;gem;");
    RestartIntoHouse(stories);
    EXPECT_EQ(announced, (Announcements{{"reward", 1}, {"reward", 2}}));
    EXPECT_EQ(manager->GetLostCurrencyString(), "");

    // The story box took one unit and recorded it; the story's own price is not paid on top.
    manager->ChangeCurrency("reward", -1, false);
    manager->SetLostCurrencyString("reward;");
    StoryTimeManager::OnStoryTimeStarted.Invoke("01_Picnic");
    RestartIntoHouse(stories);
    EXPECT_EQ(announced, (Announcements{{"reward", 2}}));
    EXPECT_EQ(manager->GetCurrencyAmount("star"), 0);
}

TEST_F(CurrencyManagerTest, OnlyTheFinishOfTheStartedStoryClearsTheRecords) {
    StartManager();
    StoryTimeManager* stories = StartHouseStories();
    StoryTimeManager::OnStoryTimeStarted.Invoke("01_Picnic");
    manager->SetLostCurrencyString("reward;");
    // The finish of another story must leave both records alone, or the started one would lose its
    // refund.
    StoryTimeManager::OnStoryTimeFinished.Invoke("02_Broken");
    EXPECT_EQ(Saved("Last_Story_Started"), "01_Picnic");
    EXPECT_EQ(Saved("Lost_Currency"), "reward;");
    StoryTimeManager::OnStoryTimeFinished.Invoke("01_Picnic");
    EXPECT_EQ(Saved("Last_Story_Started"), "");
    EXPECT_EQ(Saved("Lost_Currency"), "");

    // Unknown stories and unusable prices are reported; what can be paid back is.
    SavedData::SetString("Last_Story_Started", "09_Gone");
    RestartIntoHouse(stories);
    EXPECT_TRUE(log.Has("CurrencyManager: the unfinished story \"09_Gone\" is not in the story catalogue; nothing is "
                        "refunded for it"));
    SavedData::SetString("Last_Story_Started", "02_Broken");
    RestartIntoHouse(stories);
    // Of the three prices only "bolt/1" can be paid, so there is a single announcement; each of
    // the other two is logged with its own reason.
    EXPECT_EQ(announced, (Announcements{{"bolt", 1}}));
    EXPECT_TRUE(log.Has("CurrencyManager: a price of the story \"02_Broken\" is not refunded: \"gem/1\" names the "
                        "currency \"gem\", which the currency catalogue lacks"));
    EXPECT_TRUE(log.Has("CurrencyManager: a price of the story \"02_Broken\" is not refunded: \"reward/x\" has no "
                        "whole amount after the \"/\""));
}

TEST_F(CurrencyManagerTest, QaToolsResetAndGiveEveryCurrency) {
    StartManager();
    manager->DebugGiveAllCurrency();
    // The second call shows that each one adds a unit on top of the balance, where setting it to 1
    // would give the same result twice.
    manager->DebugGiveAllCurrency();
    EXPECT_EQ(manager->GetCurrencyAmount("bolt"), 2);
    announced.clear();
    manager->ResetCurrencies();
    // The reset announces each currency in catalogue order and saves the zeros, so the old
    // balances do not return with the next run.
    EXPECT_EQ(announced, (Announcements{{"reward", 0}, {"star", 0}, {"bolt", 0}}));
    EXPECT_EQ(Saved("Currency_reward"), "0");
}

}  // namespace
