/*
 * Plays the opening of the game with a house, a nursery bed and, where needed, a milk machine.
 * Start-up restores saved creatures or runs the intro, the bed gives each creature a slot, taps
 * hatch an egg, and the baby then eats, sleeps and becomes ready to grow. Saved data ties these
 * steps together, so a test that needs an earlier state writes it before MakeScene and steps
 * frames afterwards to let start-up read it. The tests then compare the live objects with what was
 * written back.
 */
#include <string>
#include <vector>

#include "creatures/Baby.h"
#include "creatures/Egg.h"
#include "creatures/dialog/DialogController.h"
#include "foundation/save/SavedData.h"
#include "house/HouseManager.h"
#include "items/food/Food.h"
#include "items/machines/BabyFoodMachine.h"
#include "items/nursery/NurseryBed.h"
#include "tests/support/HouseFixture.h"

namespace {

/// A house with a three-slot nursery bed and one extra slot, building creatures over the
/// fixture skeleton.
class FirstPlayTest : public HouseFixture {
protected:
    // The house is left to MakeScene, so a test can still unlock animals and write saved values
    // before anything reads them.
    FirstPlayTest() {
        MakeCatalogue({"cat", "dog", "fox"});
        animals = MakeManager();
        records = engine::GameObject::Create("HouseManager")->AddComponent<HouseManager>();
        MakeCurrencies(0);
    }
    // The instance is static and would otherwise be carried into the next test.
    ~FirstPlayTest() override { HouseManager::Instance.reset(); }

    // Call it after the saved values are set, and step frames before looking for creatures.
    void MakeScene() {
        house = engine::GameObject::Create("House")->AddComponent<HouseController>();
        // The stage is ignored: an egg and a baby get the same skeleton and dialog, and the Egg or
        // Baby component is added by whoever called the builder.
        house->creatureBuilder = [this](const std::string& key, AnimalManager::AnimalStage, engine::Vec3) {
            engine::GameObject* object = MakeSkeletonObject(key);
            object->AddComponent<DialogController>();
            return object;
        };
        auto* bedObject = engine::GameObject::Create("NurseryBed");
        bedObject->transform()->SetPosition({0, 0, 1});
        // The bed stays inactive until both slot lists are filled, so that activation finds them
        // complete.
        bedObject->SetActive(false);
        bed = bedObject->AddComponent<NurseryBed>();
        for (int i = 0; i < 3; ++i) {
            GenericBabySlot slot;
            slot.ID = i;
            // Gives x offsets of -2, 0 and 2, which puts slot 1 in the middle of the bed.
            slot.positionOffset = {static_cast<float>(i - 1) * 2, 1, 0};
            bed->bedSlots.push_back(slot);
        }
        GenericBabySlot extra;
        extra.ID = 0;
        extra.positionOffset = {4, 0, 0};
        bed->extraBedSlots.push_back(extra);
        bedObject->SetActive(true);
    }
    // Null means either no object under the key or one that is no longer an egg. After a hatch the
    // same key answers to BabyOf instead.
    Egg* EggOf(const std::string& key) {
        engine::GameObject* object = house->GetAnimalObject(key);
        return object ? object->GetComponent<Egg>() : nullptr;
    }
    Baby* BabyOf(const std::string& key) {
        engine::GameObject* object = house->GetAnimalObject(key);
        return object ? object->GetComponent<Baby>() : nullptr;
    }
    // Needs an egg under the key that has not been tapped yet. The 0.8 s step is longer than the
    // 0.7 s in which a further tap is not counted, so five taps are enough, and the method returns
    // 0.8 s after the hatch.
    void Hatch(const std::string& key) {
        for (int i = 0; i < 5; ++i) {
            EggOf(key)->AdvanceCrack();
            StepSeconds(0.8f);
        }
    }
    // The unlock key is the item tag followed by "_unlocked", and it is saved before the machine
    // wakes. The object is inactive until itemTag is set, so the machine does not start without
    // its tag.
    BabyFoodMachine* MakeMilkMachine() {
        SavedData::SetString("nursery_milk_machine_unlocked", "1");
        auto* object = engine::GameObject::Create("BabyFoodMachine");
        object->transform()->SetPosition({3, 0, 1});
        object->SetActive(false);
        auto* machine = object->AddComponent<BabyFoodMachine>();
        machine->itemTag = "nursery_milk_machine";
        object->SetActive(true);
        return machine;
    }

    AnimalManager* animals = nullptr;
    HouseManager* records = nullptr;
    NurseryBed* bed = nullptr;
};

TEST_F(FirstPlayTest, AFreshInstallRestoresOthersThenUnlocksTheFirstEggIntoTheMiddleBedSlot) {
    // The dog is there before the first run, which shows that restoring comes before the intro in
    // the start log.
    animals->UnlockAnimal("dog", AnimalManager::AnimalStage::Baby);
    MakeScene();
    StepFrames(2);
    EXPECT_EQ(house->startLog, (std::vector<std::string>{"collectables 0", "load dog Baby", "intro",
                                                          "hatching window open", "house loaded", "areas"}));
    EXPECT_EQ(AnimalManager::GetAnimalStage("cat"), AnimalManager::AnimalStage::Egg);
    ASSERT_NE(EggOf("cat"), nullptr);
    EXPECT_EQ(bed->bedSlots[1].activeBabyAnimal.get(), EggOf("cat"));
    EXPECT_EQ(bed->bedSlots[0].activeBabyAnimal.get(), BabyOf("dog"));
    // One field per bed slot, split by semicolons: dog in slot 0, cat in slot 1, nothing in slot
    // 2. The empty extra slot adds no field.
    EXPECT_EQ(SavedData::GetString(NurseryBed::KEY_SAVEDATA_SLOT_ANIMALS, "-"), "dog;cat;");
}

TEST_F(FirstPlayTest, ASavedLayoutPutsEachCreatureBackAndAnOverflowIntoTheExtraSlot) {
    // Zero marks the first run as over, so start-up restores creatures without the intro.
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    animals->UnlockAnimal("cat", AnimalManager::AnimalStage::Egg);
    animals->UnlockAnimal("fox", AnimalManager::AnimalStage::Baby);
    // Four fields: slot 0 empty, cat in slot 1, slot 2 empty, and fox in the fourth, which is the
    // first extra slot beyond the three of the bed.
    SavedData::SetString(NurseryBed::KEY_SAVEDATA_SLOT_ANIMALS, ";cat;;fox");
    std::vector<std::string> loaded;
    auto token = NurseryBed::OnAnimalLoaded.Add([&](const std::string& key, AnimalManager::AnimalStage) { loaded.push_back(key); });
    MakeScene();
    StepFrames(2);
    NurseryBed::OnAnimalLoaded.Remove(token);
    EXPECT_EQ(bed->bedSlots[1].activeBabyAnimal.get(), EggOf("cat"));
    EXPECT_EQ(bed->extraBedSlots[0].activeBabyAnimal.get(), BabyOf("fox"));
    EXPECT_EQ(loaded, (std::vector<std::string>{"cat", "fox"}));
    // Saving straight after loading must give the same text, or creatures would move between slots
    // from one session to the next.
    bed->SaveData();
    EXPECT_EQ(SavedData::GetString(NurseryBed::KEY_SAVEDATA_SLOT_ANIMALS, "-"), ";cat;;fox");

    // A new creature prefers slot 1, then the lowest free slot, then an extra slot.
    animals->UnlockAnimal("dog", AnimalManager::AnimalStage::Egg);
    // Slot 1 is held by the cat, so the dog goes to the lowest free one, slot 0.
    EXPECT_EQ(bed->bedSlots[0].activeBabyAnimal.get(), EggOf("dog"));
    // The dog's egg stands in all three slots merely to make them occupied. With the extra slot
    // emptied, that is the one place left for the cat.
    for (GenericBabySlot& slot : bed->bedSlots) slot.activeBabyAnimal = EggOf("dog");
    bed->extraBedSlots[0].activeBabyAnimal = nullptr;
    Animal* overflow = bed->AddToSlotSpawnDebug("cat", false);
    EXPECT_EQ(overflow, EggOf("cat"));
    EXPECT_EQ(bed->extraBedSlots[0].activeBabyAnimal.get(), EggOf("cat"));
    // The cat has just taken the single extra slot, so the call returns null and logs the reason.
    EXPECT_EQ(bed->AddToExtraSlotSpawn("fox", -1, false), nullptr);
    EXPECT_TRUE(log.HasContaining("Couldn't find an extra bed slot to spawn fox."));
}

TEST_F(FirstPlayTest, TheHatchedBabyTakesTheEggsSlotAsksForFoodEatsSleepsAndCountsItsCycle) {
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    // A dog is used because the cat is ready to grow after one meal, which would hide the cycle of
    // eating and sleeping.
    animals->UnlockAnimal("dog", AnimalManager::AnimalStage::Egg);  // the cat comes first, as an egg
    SavedData::SetString(NurseryBed::KEY_SAVEDATA_SLOT_ANIMALS, "cat;dog;");
    MakeScene();
    // The machine has to exist here, since a baby in a house without one does not ask for food.
    MakeMilkMachine();
    StepFrames(2);
    Egg* egg = EggOf("dog");
    ASSERT_NE(egg, nullptr);
    Hatch("dog");
    Baby* baby = BabyOf("dog");
    ASSERT_NE(baby, nullptr);
    EXPECT_EQ(bed->bedSlots[1].activeBabyAnimal.get(), baby);
    EXPECT_EQ(SavedData::GetString(NurseryBed::KEY_SAVEDATA_SLOT_ANIMALS, "-"), "cat;dog;");
    // The hatch itself writes the counter; the default of -1 would show that it was missing.
    EXPECT_EQ(SavedData::GetInt("Growth_Cycle_dog", -1), 0);

    // The limit is in frames of 1/60 s, so 600 allows ten seconds.
    ASSERT_TRUE(StepUntil([&] { return baby->state == BabyAnimal::State::AskingForFood; }, 600))
        << "a hatched baby asks at its first step after the hatch animation";
    // A meal started without a food object still runs its full course and fills hunger to 100.
    baby->StartEating(nullptr);
    EXPECT_EQ(baby->state, BabyAnimal::State::Eating);
    ASSERT_TRUE(StepUntil([&] { return baby->didEat && baby->state == BabyAnimal::State::Idle; }, 600));
    EXPECT_EQ(baby->GetNeedValue(ANIMAL_NEEDS::HUNGER), 100);
    EXPECT_EQ(ItemManager::TutorialStage(), 4);
    EXPECT_FALSE(baby->readyToGrowUp()) << "the dog needs its cycles first";

    baby->SetNeedValue(ANIMAL_NEEDS::ENERGY, 0);
    // The hungry bubble keeps its 10 s before another bubble may show.
    ASSERT_TRUE(StepUntil([&] { return baby->state == BabyAnimal::State::Sleeping; }, 60 * 20));
    const int base = AnimalParameters().GetSleepTime("dog");
    // The sleep time varies by a fifth around the base, and the bounds are rounded outwards to
    // whole seconds: a base of 9 gives 7.2 to 10.8, so 7 to 11 is accepted.
    EXPECT_GE(baby->lastSleepTime, static_cast<int>(std::floor(base * 0.8f)));
    EXPECT_LE(baby->lastSleepTime, static_cast<int>(std::ceil(base * 1.2f)));
    // The limit follows the length drawn for this sleep, with five seconds to spare for waking up.
    ASSERT_TRUE(StepUntil([&] { return baby->state == BabyAnimal::State::Idle; }, 60 * (baby->lastSleepTime + 5)));
    // A sleep that runs to its end closes the cycle: the counter rises, didEat is cleared for the
    // next round and energy is full.
    EXPECT_EQ(SavedData::GetInt("Growth_Cycle_dog", -1), 1);
    EXPECT_FALSE(baby->didEat);
    EXPECT_EQ(baby->GetNeedValue(ANIMAL_NEEDS::ENERGY), 100);
}

TEST_F(FirstPlayTest, TheFirstCreatureIsReadyToGrowAfterItsFirstMeal) {
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    animals->UnlockAnimal("cat", AnimalManager::AnimalStage::Egg);
    MakeScene();
    StepFrames(2);
    Hatch("cat");
    Baby* baby = BabyOf("cat");
    ASSERT_NE(baby, nullptr);
    // The meal begins 2.3 s after the hatch, counting the 0.8 s at the end of Hatch. It is started
    // directly because no machine is there to make the baby ask.
    StepSeconds(1.5f);
    baby->StartEating(nullptr);
    ASSERT_TRUE(StepUntil([&] { return baby->readyToGrowUp(); }, 600));
    EXPECT_EQ(baby->state, BabyAnimal::State::Idle);
    EXPECT_NE(baby->state, BabyAnimal::State::AskingForFood) << "no machine: it never asks";
}

TEST_F(FirstPlayTest, AnInterruptedSleepCountsNoCycleAndRefillsNothing) {
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    animals->UnlockAnimal("dog", AnimalManager::AnimalStage::Baby);
    SavedData::SetInt("Growth_Cycle_dog", 0);
    MakeScene();
    StepFrames(2);
    Baby* baby = BabyOf("dog");
    ASSERT_NE(baby, nullptr);
    // 20 differs from both an empty and a full value, so a refill or a drain would show at the
    // end.
    baby->SetNeedValue(ANIMAL_NEEDS::ENERGY, 20);
    baby->StartSleeping();
    StepSeconds(1);
    bool ready = false;
    // Story time wakes the sleeper and reports through the callback, which must come within 120
    // frames, or two seconds.
    baby->GetReadyForStoryTime(nullptr, [&] { ready = true; });
    ASSERT_TRUE(StepUntil([&] { return ready; }, 120));
    EXPECT_TRUE(baby->inStoryTime);
    EXPECT_EQ(baby->state, BabyAnimal::State::Idle);
    // Waits past the whole planned sleep, so a wake-up still pending from it would have run and
    // raised the counter or the energy.
    StepSeconds(static_cast<float>(baby->lastSleepTime + 2));
    EXPECT_EQ(SavedData::GetInt("Growth_Cycle_dog", -1), 0);
    EXPECT_EQ(baby->GetNeedValue(ANIMAL_NEEDS::ENERGY), 20);
}

TEST_F(FirstPlayTest, TheIntroGivesThreeBottlesAndABottlePulledOutFeedsTheHatchedBaby) {
    MakeScene();
    // Added before the first frame, so the intro finds a machine to fill; the start log gains
    // "bottles 3", which it lacks in a house without one.
    BabyFoodMachine* machine = MakeMilkMachine();
    StepFrames(3);
    EXPECT_EQ(house->startLog, (std::vector<std::string>{"collectables 0", "intro", "hatching window open", "bottles 3",
                                                          "house loaded", "areas"}));
    EXPECT_EQ(SavedData::GetInt(BabyFoodMachine::KEY_SAVEDATA_BOTTLES, -1), 3);
    machine->GiveReward();
    EXPECT_EQ(machine->GetActiveBottleCount(), 3) << "a full machine keeps its three bottles";

    Hatch("cat");
    Baby* baby = BabyOf("cat");
    ASSERT_NE(baby, nullptr);
    ASSERT_TRUE(StepUntil([&] { return baby->state == BabyAnimal::State::AskingForFood; }, 600));
    // Pulling a bottle out lowers the live count and the saved count together and adds a floor
    // record for the food, so the bottle is in one place or the other.
    Food* bottle = machine->BottleClick({2, 1, 0});
    ASSERT_NE(bottle, nullptr);
    EXPECT_EQ(machine->GetActiveBottleCount(), 2);
    EXPECT_EQ(SavedData::GetInt(BabyFoodMachine::KEY_SAVEDATA_BOTTLES, -1), 2);
    ASSERT_EQ(records->collectablesData.size(), 1u);
    EXPECT_EQ(records->collectablesData[0]->type, CollectibleType::Food);
    // The click gave z 0 and the machine stands at z 1, so the depth of the bottle is not taken
    // from the click.
    EXPECT_FLOAT_EQ(bottle->transform()->position().z, 0.9f);

    EXPECT_TRUE(bottle->FeedBaby(baby));
    // Feeding removes the floor record, or the eaten bottle would return with the next load.
    EXPECT_TRUE(records->collectablesData.empty());
    ASSERT_TRUE(StepUntil([&] { return baby->readyToGrowUp(); }, 600)) << "the cat grows after one meal";
}

TEST_F(FirstPlayTest, ADamagedBottleCountIsLoggedAndKeptInRange) {
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    // Seven is more than the three bottles a machine holds: the count is cut to 3 and the bad
    // value logged.
    SavedData::SetInt(BabyFoodMachine::KEY_SAVEDATA_BOTTLES, 7);
    MakeScene();
    BabyFoodMachine* machine = MakeMilkMachine();
    StepFrames(2);
    EXPECT_EQ(machine->GetActiveBottleCount(), 3);
    EXPECT_TRUE(log.HasContaining("Baby_Food_Machine_Bottles = 7 is out of range"));
    // The corrected count must match real bottles: three clicks each give one and the fourth gives
    // null.
    for (int i = 0; i < 3; ++i) EXPECT_NE(machine->BottleClick({0, 0, 0}), nullptr);
    EXPECT_EQ(machine->BottleClick({0, 0, 0}), nullptr);
}

}  // namespace
