/*
 * Drives an animal from egg to adult and checks the stage, the change events and the star pickups
 * each growth step leaves in the house. The fixture builds currencies, catalogue and manager but
 * no house, so a test decides when the house exists and when it goes. Stage changes are recorded
 * as text in order, and the star balance is read from the currency manager to tell stars lying on
 * the floor from stars already paid.
 */
#include <string>
#include <vector>

#include "creatures/registry/AnimalManager.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "house/HouseController.h"
#include "tests/support/CreatureFixture.h"

namespace {

using Stage = AnimalManager::AnimalStage;

class GrowAnimalTest : public CreatureFixture {
protected:
    GrowAnimalTest() {
        CurrencyManagerData::Create({{"reward", {}}, {"star", {}}});
        currencies = engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        MakeCatalogue({"cat", "fox"});
        // Not a first play: the house's intro would unlock the cat again.
        SavedData::SetInt("FirstTimePlaying", 0);
        manager = MakeManager();
        // Each change is kept as "key stage", such as "cat Baby", so a test can compare a whole
        // sequence and its order at once.
        AnimalManager::OnAnimalStateChanged.Add([this](const std::string& key, Stage stage) {
            changes.push_back(key + " " + AnimalManager::StageName(stage));
        });
    }
    ~GrowAnimalTest() override {
        HouseController::Instance.reset();
    }
    int Stars() const { return currencies->GetCurrencyAmount("star"); }

    CurrencyManager* currencies;
    AnimalManager* manager;
    std::vector<std::string> changes;
};

TEST_F(GrowAnimalTest, GrowthNeedsTheHouseAndStopsAtAdult) {
    manager->UnlockAnimal("cat", Stage::Egg);
    // With no house in the scene the call leaves the egg as it is.
    manager->GrowAnimal("cat");
    EXPECT_EQ(AnimalManager::GetAnimalStage("cat"), Stage::Egg);
    engine::GameObject::Create("House")->AddComponent<HouseController>();
    manager->SetAnimalStage("cat", Stage::Adult);
    // Setting the stage by hand may itself report a change, so the list is emptied to make the
    // next check speak for the growth call alone.
    changes.clear();
    manager->GrowAnimal("cat");
    EXPECT_TRUE(changes.empty());
    // The fox was not unlocked in this test, so it has no stage to grow from and the call ends in
    // a log line.
    manager->GrowAnimal("fox");
    EXPECT_TRUE(log.Has("animal fox is not in a growable state"));
}

TEST_F(GrowAnimalTest, EachStepDropsThreeStarPickupsAHatchOnlyAfterFiveAndAHalfSeconds) {
    auto* house = engine::GameObject::Create("House")->AddComponent<HouseController>();
    manager->UnlockAnimal("cat", Stage::Egg);
    manager->GrowAnimal("cat");
    EXPECT_EQ(changes, std::vector<std::string>{"cat Baby"});
    // The two steps straddle the delay: 5.4 s is still short of 5.5 s, and 5.4 + 0.2 = 5.6 s is
    // past it.
    StepSeconds(5.4);
    EXPECT_TRUE(house->collectibleRewards.empty());
    StepSeconds(0.2);
    ASSERT_EQ(house->collectibleRewards.size(), 3u);
    for (const auto& pickup : house->collectibleRewards) {
        EXPECT_EQ(pickup.record->key, "star");
        EXPECT_EQ(pickup.record->amount, 1);
        EXPECT_TRUE(pickup.record->expires && pickup.record->dropAnimated);
        EXPECT_TRUE(pickup.record->showHintIfNotPickedUp) << "the first creature's hatch points at stars left lying";
    }
    EXPECT_EQ(Stars(), 0) << "stars wait on the floor for the finger";

    // A cycle count left over from the earlier stage must be back at 0 once the animal has grown.
    SavedData::SetInt("Growth_Cycle_cat", 2);
    manager->GrowAnimal("cat");
    EXPECT_EQ(SavedData::GetInt("Growth_Cycle_cat", -1), 0);
    // No time is stepped here: unlike the hatch, this growth drops its three pickups at once, so 3
    // + 3 = 6.
    ASSERT_EQ(house->collectibleRewards.size(), 6u);
    EXPECT_FALSE(house->collectibleRewards.back().record->showHintIfNotPickedUp);

    // The kid has gone by the time anyone hears of the adult.
    engine::GameObject* kid = house->GetAnimalObject("cat");
    // The pointer is taken before the growth, because afterwards the house would no longer give
    // the kid for this key.
    ASSERT_NE(kid, nullptr);
    bool kidGoneAtChange = false;
    auto token = AnimalManager::OnAnimalStateChanged.Add([&](const std::string&, Stage stage) {
        if (stage == Stage::Adult) kidGoneAtChange = kid->IsMarkedForDestroy();
    });
    manager->GrowAnimal("cat");
    // The listener holds references to locals of this test, so it must be removed before they go
    // out of scope.
    AnimalManager::OnAnimalStateChanged.Remove(token);
    EXPECT_TRUE(kidGoneAtChange);
    EXPECT_EQ(changes, (std::vector<std::string>{"cat Baby", "cat Kid", "cat Adult"}));
    EXPECT_EQ(house->collectibleRewards.size(), 9u);
    EXPECT_EQ(Stars(), 0);
}

TEST_F(GrowAnimalTest, AHatchsStarsArriveEvenWhenTheHouseIsLeftBeforeThey) {
    auto* house = engine::GameObject::Create("House")->AddComponent<HouseController>();
    manager->UnlockAnimal("cat", Stage::Egg);
    manager->GrowAnimal("cat");
    StepSeconds(1);
    // The house goes 1 s after the hatch, before its pickups are due. By 1 + 5 = 6 s the delay has
    // passed, and with no floor to lie on the three stars are in the balance.
    engine::Destroy(house->gameObject());
    StepSeconds(5);
    EXPECT_FALSE(HouseController::Instance);
    EXPECT_EQ(Stars(), 3);
}

}  // namespace
