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
    manager->GrowAnimal("cat");
    EXPECT_EQ(AnimalManager::GetAnimalStage("cat"), Stage::Egg);
    engine::GameObject::Create("House")->AddComponent<HouseController>();
    manager->SetAnimalStage("cat", Stage::Adult);
    changes.clear();
    manager->GrowAnimal("cat");
    EXPECT_TRUE(changes.empty());
    manager->GrowAnimal("fox");
    EXPECT_TRUE(log.Has("animal fox is not in a growable state"));
}

TEST_F(GrowAnimalTest, EachStepStoresTheStageAndPaysThreeStarsAHatchOnlyAfterFiveAndAHalfSeconds) {
    engine::GameObject::Create("House")->AddComponent<HouseController>();
    manager->UnlockAnimal("cat", Stage::Egg);
    manager->GrowAnimal("cat");
    EXPECT_EQ(changes, std::vector<std::string>{"cat Baby"});
    StepSeconds(5.4);
    EXPECT_EQ(Stars(), 0);
    StepSeconds(0.2);
    EXPECT_EQ(Stars(), 3);

    SavedData::SetInt("Growth_Cycle_cat", 2);
    manager->GrowAnimal("cat");
    EXPECT_EQ(SavedData::GetInt("Growth_Cycle_cat", -1), 0);
    EXPECT_EQ(Stars(), 6);
    manager->GrowAnimal("cat");
    EXPECT_EQ(changes, (std::vector<std::string>{"cat Baby", "cat Kid", "cat Adult"}));
    EXPECT_EQ(Stars(), 9);
}

TEST_F(GrowAnimalTest, AHatchsStarsArriveEvenWhenTheHouseIsLeftBeforeThey) {
    auto* house = engine::GameObject::Create("House")->AddComponent<HouseController>();
    manager->UnlockAnimal("cat", Stage::Egg);
    manager->GrowAnimal("cat");
    StepSeconds(1);
    engine::Destroy(house->gameObject());
    StepSeconds(5);
    EXPECT_FALSE(HouseController::Instance);
    EXPECT_EQ(Stars(), 3);
}

}  // namespace
