/*
 * Checks how long the milk machine takes per bottle, when an empty one refills itself during the
 * tutorial, and which creatures may use it. The saved bottle count is written before the machine
 * is created, and the tests then move time on with the fixture's frame steps. The house's food
 * list and the creature registry are state shared with the machine: the refill and the
 * availability answers depend on both, so a test that changes them between cases has to put them
 * back itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/Kid.h"
#include "creatures/Tutorial.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/core/GameObject.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "items/machines/BabyFoodMachine.h"
#include "tests/items/MachineFixture.h"

namespace {

class BabyFoodMachineTest : public MachineFixture {
protected:
    // The flag has to be in saved data before the house is made, or the gift would add to the
    // bottle counts the tests expect.
    BabyFoodMachineTest() {
        // A returning player: the first play's gift of three bottles is not part of these cases.
        SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
        MakeHouse();
    }
    // The registry is a static instance that outlives the fixture, so it is dropped here to keep
    // one test's creatures out of the next.
    ~BabyFoodMachineTest() override { AnimalManager::Instance.reset(); }

    // Saves the count before adding the component, so the machine finds it when it starts. The
    // single frame lets that start-up finish before a test looks at the machine.
    BabyFoodMachine* MakeMilkMachine(int bottles) {
        SavedData::SetInt(BabyFoodMachine::KEY_SAVEDATA_BOTTLES, bottles);
        auto* object = engine::GameObject::Create("BabyFoodMachine");
        object->transform()->SetPosition({2, 0, 0});
        machine = object->AddComponent<BabyFoodMachine>();
        StepFrames(1);
        return machine;
    }
    /// The registry owning one creature of that stage.
    void OwnCreature(const std::string& key, AnimalManager::AnimalStage stage) {
        // The registry is made on first use, so a test that never calls this runs without one. The
        // stage goes to saved data and the key to the unlocked list; both are needed for the
        // creature to count as owned at that stage.
        if (!AnimalManager::Instance) engine::GameObject::Create("AnimalManager")->AddComponent<AnimalManager>();
        SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + key, static_cast<int>(stage));
        AnimalManager::Instance->unlockedAnimals.push_back(key);
    }
    static void SetSpeed(GrownAnimal* animal, int speed) {
        for (AnimalParamKVP& param : animal->animalParams.parameters)
            if (param.parameter == ANIMAL_PARAMS::SLOW_FAST) param.value = speed;
    }

    BabyFoodMachine* machine = nullptr;
};

TEST_F(BabyFoodMachineTest, EachBottleTakesFifteenSecondsScaledByTheRunnersSpeed) {
    BabyFoodMachine* milk = MakeMilkMachine(0);
    EXPECT_EQ(milk->CalculateTimeForNextItem(milk->fpmSlot), 15) << "nobody in the machine";
    Adult* adult = MakeGrown("cat");
    adult->animalParams.Init();
    milk->fpmSlot.activeAnimal = adult;
    struct Case {
        int speed;
        int seconds;
    };
    // 15 × (17 − s) / 16, the remainder dropped.
    for (const Case& c : {Case{1, 15}, Case{2, 14}, Case{5, 11}, Case{9, 7}, Case{15, 1}, Case{16, 0}}) {
        // The same adult stays in the slot and only its speed changes. Speed 9 gives 15 × 8 / 16 =
        // 7.5, cut to 7; speed 16 gives 15 / 16, cut to 0.
        SetSpeed(adult, c.speed);
        EXPECT_EQ(milk->CalculateTimeForNextItem(milk->fpmSlot), c.seconds) << "speed " << c.speed;
    }
}

TEST_F(BabyFoodMachineTest, TheTutorialRefillsAnEmptyMachineAfterTenSecondsOnlyWhileNothingElseFeedsTheFirstBaby) {
    struct Case {
        const char* what;
        int stage;
        bool adult;
        int bottles;
        bool floorFood;
        float seconds;
        int expected;
    };
    // The rows around the limit use 9.5 s and 10.3 s, leaving room for frame steps that do not
    // land exactly on 10 s. The rows expecting no refill wait 20 s, twice the countdown.
    const Case cases[] = {
        {"not yet 10 s", 1, false, 0, false, 9.5f, 0},
        {"10 s after the house was left empty", 1, false, 0, false, 10.3f, 3},
        {"still feeding the first baby", 3, false, 0, false, 10.3f, 3},
        {"the first baby was fed", 4, false, 0, false, 10.3f, 3},
        {"past the first baby", 5, false, 0, false, 20, 0},
        {"an adult can run it", 1, true, 0, false, 20, 0},
        {"a bottle still stands", 1, false, 1, false, 20, 1},
        {"a bottle lies on the floor", 1, false, 0, true, 20, 0},
    };
    for (const Case& c : cases) {
        // Progress is reset first, so the stage completed for the previous row does not carry over
        // into this one.
        SavedData::SetInt(tutorialstage::SAVED_KEY, 0);
        tutorialstage::Complete(c.stage);
        if (c.adult) OwnCreature("cat", AnimalManager::AnimalStage::Adult);
        engine::GameObject* food = nullptr;
        if (c.floorFood) {
            food = engine::GameObject::Create("Bottle");
            house->foodItems.push_back({food, std::make_shared<CollectibleData>()});
        }
        BabyFoodMachine* milk = MakeMilkMachine(c.bottles);
        StepSeconds(c.seconds);
        EXPECT_EQ(milk->GetActiveBottleCount(), c.expected) << c.what;
        if (c.expected == 3) {
            // Full again: no more free bottles, however long the house waits.
            StepSeconds(15);
            EXPECT_EQ(milk->GetActiveBottleCount(), 3) << c.what;
        }
        // Machine, food and registry all go before the next row. A registry left from the adult
        // row would block the refill in the rows after it.
        engine->DestroyImmediate(milk->gameObject());
        if (food) engine->DestroyImmediate(food);
        house->foodItems.clear();
        if (AnimalManager::Instance) engine->DestroyImmediate(AnimalManager::Instance->gameObject());
        AnimalManager::Instance.reset();
    }
}

TEST_F(BabyFoodMachineTest, TheRefillCountdownPausesWhileFoodLiesOnTheFloorAndGoesOnWhenItIsEaten) {
    SavedData::SetInt(tutorialstage::SAVED_KEY, 1);
    BabyFoodMachine* milk = MakeMilkMachine(0);
    StepSeconds(6);
    engine::GameObject* food = engine::GameObject::Create("Bottle");
    house->foodItems.push_back({food, std::make_shared<CollectibleData>()});
    // Six seconds are counted so far. These thirty are three times the whole countdown, so a
    // countdown that ignored the food would have refilled the machine by now.
    StepSeconds(30);
    EXPECT_EQ(milk->GetActiveBottleCount(), 0);
    // Only the object is destroyed; its entry stays in the food list. The countdown must therefore
    // treat an entry whose object is gone as no food.
    engine->DestroyImmediate(food);
    StepSeconds(3);
    EXPECT_EQ(milk->GetActiveBottleCount(), 0) << "four seconds of the ten were still to go";
    // 6 + 3 + 1.5 = 10.5 s of counted time, just past the ten. A countdown restarted by the food
    // would stand at 4.5 s.
    StepSeconds(1.5f);
    EXPECT_EQ(milk->GetActiveBottleCount(), 3);
}

TEST_F(BabyFoodMachineTest, OnlyAnAdultRunsItAndOnlyAKidAsksAtIt) {
    BabyFoodMachine* milk = MakeMilkMachine(2);
    Adult* adult = MakeGrown("cat");
    auto* kid = engine::GameObject::Create("bunny")->AddComponent<Kid>();
    EXPECT_TRUE(milk->CheckAvailability(adult, BabyFoodMachine::ACTIVATE_FPM, true));
    EXPECT_FALSE(milk->CheckAvailability(kid, BabyFoodMachine::ACTIVATE_FPM, true));
    EXPECT_TRUE(milk->CheckAvailability(kid, BabyFoodMachine::ACTIVATE_ASK_FOR_FOOD, true));
    EXPECT_FALSE(milk->CheckAvailability(adult, BabyFoodMachine::ACTIVATE_ASK_FOR_FOOD, true));
    EXPECT_FALSE(milk->CheckAvailability(nullptr, BabyFoodMachine::ACTIVATE_FPM, true));
    // A reservation blocks other adults when the last argument is true and is ignored when it is
    // false. An inactive or full machine refuses in both cases, as the checks further down show.
    milk->fpmSlot.intendedAnimal = MakeGrown("puppy");
    EXPECT_FALSE(milk->CheckAvailability(adult, BabyFoodMachine::ACTIVATE_FPM, true)) << "another adult is on its way";
    EXPECT_TRUE(milk->CheckAvailability(adult, BabyFoodMachine::ACTIVATE_FPM, false));
    milk->fpmSlot.intendedAnimal = nullptr;
    milk->SetMachineActive(false);
    EXPECT_FALSE(milk->CheckAvailability(adult, BabyFoodMachine::ACTIVATE_FPM, false)) << "lent to a story";
    milk->SetMachineActive(true);
    // Only grown creatures in the house: nobody drinks the bottles, so an adult does not go by itself.
    OwnCreature("cat", AnimalManager::AnimalStage::Adult);
    EXPECT_FALSE(milk->CheckAvailability(adult, BabyFoodMachine::ACTIVATE_FPM, true));
    OwnCreature("bunny", AnimalManager::AnimalStage::Baby);
    EXPECT_TRUE(milk->CheckAvailability(adult, BabyFoodMachine::ACTIVATE_FPM, true)) << "a baby to feed";
    // The machine was made with two bottles, so this third one fills its last place.
    milk->SpawnBottle();
    EXPECT_FALSE(milk->CheckAvailability(adult, BabyFoodMachine::ACTIVATE_FPM, false)) << "full";
}

}  // namespace
