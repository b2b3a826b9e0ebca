/*
 * Drives a single cat egg from its first tap to the baby that replaces it, on simulated time that
 * moves through the Step helpers. Spaced taps raise the crack level; the fifth raises the hatch
 * event, then moves the stored stage to Baby, and the house swaps the object kept under the same
 * key. The remaining tests follow what surrounds a hatch: the stars dropped later, the tutorial
 * stage, the refusal of the hatching screen and the travel of a finger.
 */
#include <string>
#include <vector>

#include "creatures/Baby.h"
#include "creatures/Egg.h"
#include "engine/core/Service.h"
#include "foundation/save/SavedData.h"
#include "tests/support/HouseFixture.h"

namespace {

class EggTest : public HouseFixture {
protected:
    // The egg is built by hand, so it must also be entered in animalObjects: the hatch replaces
    // the object found there under "cat".
    EggTest() {
        MakeCatalogue({"cat", "dog"});
        animals = MakeManager();
        animals->UnlockAnimal("cat", AnimalManager::AnimalStage::Egg);
        MakeHouse();
        MakeCurrencies(0);
        engine::GameObject* object = MakeSkeletonObject("cat_EGG");
        egg = object->AddComponent<Egg>();
        egg->Init("cat");
        house->animalObjects["cat"] = object;
        StepFrames(1);
    }
    /// Taps `count` times, `gap` seconds apart.
    void Tap(int count, float gap) {
        // The gap follows the last tap too, so Tap(5, 0.8f) returns 0.8 s after the hatch.
        for (int i = 0; i < count; ++i) {
            egg->AdvanceCrack();
            StepSeconds(gap);
        }
    }
    AnimalManager* animals = nullptr;
    Egg* egg = nullptr;
};

TEST_F(EggTest, QuickTapsCountOnceAndFiveSpacedTapsHatchInOrder) {
    Tap(6, 0.1f);
    EXPECT_EQ(egg->crackLevel, 1) << "taps within 0.7 s of a counted one make sound only";
    // The counted tap is already 0.6 s old; this makes it 1.3 s, so the next tap counts as the
    // second.
    StepSeconds(0.7f);

    // Both callbacks write to one list, which proves the order across two separate events.
    std::vector<std::string> order;
    egg->OnAnimalHatch.Add([&](const std::string& key, engine::Vec3, Egg* hatched) {
        order.push_back("hatch " + key + " level " + std::to_string(hatched->crackLevel) + " stage " +
                        std::to_string(ItemManager::TutorialStage()));
    });
    // The raw pointer would dangle once the egg is destroyed; the Ref turns false instead.
    engine::Ref<Egg> eggRef = egg;
    auto token = AnimalManager::OnAnimalStateChanged.Add([&](const std::string& key, AnimalManager::AnimalStage stage) {
        order.push_back("grown " + key + " to " + AnimalManager::StageName(stage) + " tutorial " +
                        std::to_string(ItemManager::TutorialStage()));
    });
    egg->AdvanceCrack();
    StepSeconds(0.8f);
    egg->AdvanceCrack();
    StepSeconds(0.8f);
    egg->AdvanceCrack();
    StepSeconds(0.8f);
    egg->AdvanceCrack();
    EXPECT_FALSE(egg->enabled()) << "a tap after the hatch does nothing";
    egg->AdvanceCrack();
    // The tutorial stage reads 0 in the hatch event and 1 in the state change, so it advances
    // between the two.
    EXPECT_EQ(order, (std::vector<std::string>{"hatch cat level 5 stage 0", "grown cat to Baby tutorial 1"}));
    EXPECT_EQ(AnimalManager::GetAnimalStage("cat"), AnimalManager::AnimalStage::Baby);
    // The event is reached through the class and outlasts this test, while the callback holds
    // references to locals.
    AnimalManager::OnAnimalStateChanged.Remove(token);
    StepFrames(2);
    EXPECT_FALSE(eggRef) << "the baby replaced the egg";
    ASSERT_NE(house->GetAnimalObject("cat"), nullptr);
    EXPECT_NE(house->GetAnimalObject("cat")->GetComponent<Baby>(), nullptr);
}

TEST_F(EggTest, TheStarsOfTheHatchDropOntoTheFloorFiveAndAHalfSecondsLater) {
    CurrencyManager::Instance->currentCurrencies["star"] = 0;
    Tap(5, 0.8f);
    // The hatch is 0.8 s old here; 4.5 s more makes 5.3 s, just before the drop, and the next 0.4
    // s makes 5.7 s.
    StepSeconds(5.5f - 0.8f - 0.2f);
    EXPECT_TRUE(house->collectibleRewards.empty());
    StepSeconds(0.4f);
    EXPECT_EQ(house->collectibleRewards.size(), 3u);
    EXPECT_EQ(CurrencyManager::Instance->currentCurrencies["star"], 0) << "they wait on the floor for a tap";
}

TEST_F(EggTest, ALaterHatchLeavesTheTutorialStageAlone) {
    // A first hatch lifts the stage from 0 to 1; a stage already past that must not be pulled
    // back.
    SavedData::SetInt("Completed_Tutorial", 4);
    Tap(5, 0.8f);
    EXPECT_EQ(ItemManager::TutorialStage(), 4);
}

TEST_F(EggTest, TheHatchingScreenIsRefusedDuringAStoryAndWithoutAStoryManager) {
    stories->SetIsStoryTimePlaying(true);
    EXPECT_FALSE(egg->OpenHatchingScreen(false));
    stories->SetIsStoryTimePlaying(false);
    EXPECT_TRUE(egg->OpenHatchingScreen(false));
    StoryTimeManager::Instance.reset();
    engine::Service<IStoryTimeState>::Reset();  // and nothing answers for story time
    EXPECT_FALSE(egg->OpenHatchingScreen(false));
}

TEST_F(EggTest, AFingerThatTravelsTooFarOpensNothing) {
    stories->SetIsStoryTimePlaying(true);  // any open would be refused; watch the travel instead
    egg->OnClickStart({0, 0, 0});
    egg->OnClickContinue({30, 0, 0});
    egg->OnClickContinue({30, 30, 0});
    EXPECT_GT(egg->tapTravel.travelled(), Egg::MAX_DRAG);
}

}  // namespace
