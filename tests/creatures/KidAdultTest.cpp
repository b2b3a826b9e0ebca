/*
 * Follows creatures through growth, from a baby to a kid and from a kid to an adult, and checks
 * restoring, doors and the set-up of a spawned adult. Growth rests on meals and tired sleeps: a
 * cycle is counted and saved, enough cycles plus a fresh meal make the kid ready, and a tap or a
 * drag then grows it. The stage is kept by the manager, while the house finds the living object by
 * key, so tests look a creature up again after it has grown.
 */
#include <string>
#include <vector>

#include "creatures/ICreatureDoor.h"
#include "creatures/dialog/DialogController.h"
#include "creatures/hats/HatController.h"
#include "creatures/hats/HouseHatsController.h"
#include "engine/navigation/NavMeshAgent.h"
#include "minigames/frame/DoorLoadMinigame.h"
#include "creatures/registry/AnimalParameters.h"
#include "foundation/save/SavedData.h"
#include "house/HouseManager.h"
#include "tests/support/GrownFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Drive = GrownAnimal::ANIMAL_BEHAVIOUR_STATE;
using Stage = AnimalManager::AnimalStage;

class KidAdultTest : public GrownFixture {
protected:
    KidAdultTest() {
        manager = MakeManager();
        // The three keys used here start as kids; a test that needs another stage sets it before
        // the creature is made.
        for (const char* key : {"cat", "fox", "owl"}) manager->SetAnimalStage(key, Stage::Kid);
    }
    ~KidAdultTest() override { HouseManager::Instance.reset(); }

    void Eat(Kid* kid) {
        bool done = false;
        kid->EatFood("Apple", [&] { done = true; });
        // A failed ASSERT leaves only this helper, not the calling test, which would go on with an
        // unfed kid.
        ASSERT_TRUE(StepUntil([&] { return done; }, 600));
    }
    /// Sleeps from the given ENERGY to the end; returns whether the sleep ran to its end.
    bool SleepFrom(Kid* kid, int energy) {
        // The energy is set right before the sleep, since it decides whether the sleep counts as a
        // tired one. Two more frames after the end would reveal a second answer, and the body is
        // then cleared for the next activity.
        kid->SetNeedValue(ANIMAL_NEEDS::ENERGY, energy);
        int ends = 0;
        bool ok = false;
        kid->Sleep(2, [&](bool success, float) {
            ++ends;
            ok = success;
        });
        EXPECT_TRUE(StepUntil([&] { return ends > 0; }, 2000));
        StepFrames(2);
        EXPECT_EQ(ends, 1);
        kid->ChangeBodyState(Body::None);
        return ok;
    }
    AnimalManager* manager;
};

TEST_F(KidAdultTest, OnlyATiredSleepAfterAMealCountsACycleAndItIsSaved) {
    Kid* kid = Make<Kid>("cat");
    EXPECT_EQ(kid->GetNeedValue(ANIMAL_NEEDS::ENERGY), 100);
    EXPECT_EQ(kid->GetNeedValue(ANIMAL_NEEDS::HUNGER), 100);
    ASSERT_TRUE(SleepFrom(kid, 10));
    EXPECT_EQ(kid->sleepEatCycleCountCompleted, 0);  // no meal yet
    Eat(kid);
    EXPECT_TRUE(kid->didEat);
    // The limit lies between 31 and 30. The sleep from 31 counts nothing but does not use up the
    // meal either, because the next one from 30 completes the cycle without eating again.
    ASSERT_TRUE(SleepFrom(kid, 31));
    EXPECT_EQ(kid->sleepEatCycleCountCompleted, 0);  // not tired enough
    ASSERT_TRUE(SleepFrom(kid, 30));
    EXPECT_EQ(kid->sleepEatCycleCountCompleted, 1);
    EXPECT_EQ(SavedData::GetInt("Growth_Cycle_cat", -1), 1);
    ASSERT_TRUE(SleepFrom(kid, 5));
    EXPECT_EQ(kid->sleepEatCycleCountCompleted, 1);  // one meal, one cycle
}

TEST_F(KidAdultTest, AnInterruptedMealNeitherCountsNorFills) {
    Kid* kid = Make<Kid>("cat");
    kid->SetNeedValue(ANIMAL_NEEDS::HUNGER, 10);
    // Without the drain, a HUNGER of exactly 10 at the end proves that the cut-off meal added
    // nothing.
    kid->changeValue = 0;  // no drain
    int meals = 0;
    kid->EatFood("Apple", [&] { ++meals; });
    kid->GetInterrupted(true, nullptr);
    StepSeconds(3);
    EXPECT_EQ(meals, 1);
    EXPECT_FALSE(kid->didEat);
    EXPECT_EQ(kid->GetNeedValue(ANIMAL_NEEDS::HUNGER), 10);
}

TEST_F(KidAdultTest, AKidWithItsCyclesOffersToGrowAfterItsNextMealAndATapGrowsIt) {
    const int needed = AnimalParameters().GetEatSleepIterations("cat");
    SavedData::SetInt("Growth_Cycle_cat", needed);
    Kid* kid = Make<Kid>("cat");
    EXPECT_FALSE(kid->readyToGrowUp());  // loaded with its cycles: it must eat again first
    // A tap on a kid that is not ready must leave its stage alone; the same tap after the meal
    // grows it.
    kid->OnClickStart({0, 0, 0});
    EXPECT_EQ(AnimalManager::GetAnimalStage("cat"), Stage::Kid);
    Eat(kid);
    EXPECT_TRUE(kid->readyToGrowUp());
    kid->OnClickStart({0, 0, 0});
    EXPECT_EQ(AnimalManager::GetAnimalStage("cat"), Stage::Adult);
    StepFrames(1);
    // The creature is fetched again by its key, as the grown one is an object with its own name
    // and component. The old kid pointer is not used after the tap.
    engine::GameObject* object = house->GetAnimalObject("cat");
    ASSERT_NE(object, nullptr);
    Adult* adult = object->GetComponent<Adult>();
    ASSERT_NE(adult, nullptr);
    EXPECT_EQ(object->name(), "cat_ADULT");
    EXPECT_EQ(adult->GetNeedValue(ANIMAL_NEEDS::ENERGY), 100);
}

TEST_F(KidAdultTest, ADraggedKidReadyToGrowGrowsInsteadOfBeingDragged) {
    SavedData::SetInt("Growth_Cycle_fox", AnimalParameters().GetEatSleepIterations("fox"));
    Kid* kid = Make<Kid>("fox");
    kid->OnDragStart({0, 0, 0});
    EXPECT_EQ(kid->bodyState(), Body::Dragging);  // not ready yet: an ordinary drag
    kid->OnDragCanceled({0, 0, 0});
    // A cancelled drag leaves the kid falling. The fall is ended and the body cleared by hand, so
    // that the meal can start.
    kid->animalMotor->InterruptFall(true, nullptr);
    kid->ChangeBodyState(Body::None);
    Eat(kid);
    ASSERT_TRUE(kid->readyToGrowUp());
    kid->OnDragStart({0, 0, 0});
    EXPECT_EQ(AnimalManager::GetAnimalStage("fox"), Stage::Adult);
}

TEST_F(KidAdultTest, ABabyGrowsIntoAKidThatJumpsOutOfTheBedAndGetsItsAIBack) {
    manager->SetAnimalStage("owl", Stage::Baby);
    engine::GameObject* baby = BuildObject("owl", {2, 1, 3});
    // The baby is entered in the house by hand, so that growing can find it and its place. It lies
    // at depth 3, and the jump ends at 3 - 4 = -1.
    house->animalObjects["owl"] = baby;
    manager->GrowAnimal("owl");
    EXPECT_EQ(AnimalManager::GetAnimalStage("owl"), Stage::Kid);
    EXPECT_EQ(SavedData::GetInt("Growth_Cycle_owl", -1), 0);
    Kid* kid = house->GetAnimalObject("owl")->GetComponent<Kid>();
    ASSERT_NE(kid, nullptr);
    // The kid is under Manual while it jumps, which keeps the AI from starting something else
    // before it lands.
    EXPECT_EQ(kid->behaviourState(), Drive::Manual);
    ASSERT_TRUE(StepUntil([&] { return kid->behaviourState() == Drive::AI; }, 600));
    EXPECT_NEAR(kid->transform()->position().z, 3 - 4.0f, 1e-3);  // four in front of the bed
}

TEST_F(KidAdultTest, RestoredGrownCreaturesGetTheirRecordedSpotAndNeeds) {
    manager->SetAnimalStage("fox", Stage::Adult);
    manager->SetAnimalStage("owl", Stage::Adult);
    // Records are separated by a bar and their fields by semicolons: key, position, then ENERGY,
    // FUN, SOCIAL and HUNGER. The two position numbers are x and depth, so -2 ends up in z. The
    // string has to be saved before the manager is created and the animals are loaded.
    SavedData::SetString(HouseManager::AnimalString, "fox;(1.000, -2.000);80;45;60;7|owl;(nonsense);1;2;3;4");
    engine::GameObject::Create("HouseManager")->AddComponent<HouseManager>();
    house->LoadAnimals();
    Adult* fox = house->GetAnimalObject("fox")->GetComponent<Adult>();
    ASSERT_NE(fox, nullptr);
    EXPECT_EQ(fox->GetNeedValue(ANIMAL_NEEDS::ENERGY), 80);
    EXPECT_EQ(fox->GetNeedValue(ANIMAL_NEEDS::FUN), 45);
    EXPECT_EQ(fox->GetNeedValue(ANIMAL_NEEDS::SOCIAL), 60);
    EXPECT_EQ(fox->GetNeedValue(ANIMAL_NEEDS::HUNGER), 7);
    EXPECT_NEAR(fox->transform()->position().x, 1, 1e-4);
    EXPECT_NEAR(fox->transform()->position().z, -2, 1e-4);
    // The record follows the live creature, which kept what was saved.
    const AnimalHouseData* record = HouseManager::Instance->GetAnimalHouseData("fox");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->savedNeeds[3].value, 7);
    // The damaged record was dropped with an error; its creature starts at the default spot.
    EXPECT_TRUE(log.HasContaining("has no readable position")) << log.Dump();
    Adult* owl = house->GetAnimalObject("owl")->GetComponent<Adult>();
    ASSERT_NE(owl, nullptr);
    EXPECT_NEAR(owl->transform()->position().x, HouseController::defaultAnimalSpawnPos.x, 1e-3);
    EXPECT_EQ(owl->GetNeedValue(ANIMAL_NEEDS::ENERGY), 100);
}

TEST_F(KidAdultTest, AnAdultEatsWithTheFoodInItsPawsAndCanTravelThroughADoor) {
    Adult* adult = Make<Adult>("cat");
    bool ate = false;
    adult->EatFood("Apple", [&] { ate = true; });
    EXPECT_EQ(adult->bodyState(), Body::Eating);
    ASSERT_TRUE(StepUntil([&] { return ate; }, 600));
    EXPECT_EQ(adult->bodyState(), Body::None);

    // A door behind the adult that takes it only once it is unlocked.
    struct Door : engine::Behaviour, ICreatureDoor {
        // Refusing leaves the creature with the caller, while accepting means that the door takes
        // it over. The list shows that only the accepted attempt counted.
        bool TakeAdult(const std::string& key) override {
            if (!unlocked) return false;
            travellers.push_back(key);
            return true;
        }
        bool unlocked = false;
        std::vector<std::string> travellers;
    };
    auto* doorObject = engine::GameObject::Create("door");
    doorObject->SetLayer(engine::Layers::NameToLayer("BackgroundRaycastable"));
    // The door stands at depth 3, straight behind the adult at the origin, and on the layer for
    // raycasts against the background, so a release there meets it.
    doorObject->transform()->SetPosition({0, 0, 3});
    doorObject->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 0.5f});
    Door* door = doorObject->AddComponent<Door>();
    adult->OnDragStart({0, 0, 0});
    adult->OnDragEnd({0, 0, 0});
    EXPECT_EQ(adult->bodyState(), Body::Falling);  // a locked door: it falls
    adult->animalMotor->InterruptFall(true, nullptr);
    adult->ChangeBodyState(Body::None);
    door->unlocked = true;
    adult->OnDragStart({0, 0, 0});
    adult->OnDragEnd({0, 0, 0});
    EXPECT_EQ(door->travellers, std::vector<std::string>{"cat"});
    // The accepted adult does not fall: it stays in Dragging and shrinks until its scale reaches 0
    // within two seconds.
    EXPECT_EQ(adult->bodyState(), Body::Dragging);
    StepSeconds(2);
    EXPECT_NEAR(adult->transform()->localScale().x, 0, 1e-4);
}

TEST_F(KidAdultTest, TheGrowBubbleRepeatsUntilTheKidIsTakenAndReturnsOnlyThroughTheGrowthCheck) {
    SavedData::SetInt("Growth_Cycle_cat", AnimalParameters().GetEatSleepIterations("cat"));
    engine::GameObject* object = BuildObject("cat", {0, 0, 0});
    auto* dialog = object->AddComponent<DialogController>();
    Kid* kid = object->AddComponent<Kid>();
    house->animalObjects["cat"] = object;
    kid->Init("cat");
    kid->changeValue = 0;
    Eat(kid);
    ASSERT_TRUE(dialog->IsBubbleShowing);
    StepSeconds(10.5);
    EXPECT_TRUE(dialog->IsBubbleShowing);  // shown again after 10 s
    // Taking the kid does not undo its readiness, it only stops the bubble from being repeated.
    // Going back to AI is not enough to bring it back either; the end of the story time runs the
    // check that shows it again.
    kid->ChangeBehaviourState(Drive::Manual);
    StepSeconds(10.5);
    EXPECT_FALSE(dialog->IsBubbleShowing);  // ended while taken: not repeated
    EXPECT_TRUE(kid->readyToGrowUp());
    kid->ChangeBehaviourState(Drive::AI);
    StepSeconds(11);
    EXPECT_FALSE(dialog->IsBubbleShowing);
    kid->EndStoryTime();
    EXPECT_TRUE(dialog->IsBubbleShowing);
}

TEST_F(KidAdultTest, AnAdultFromABareRigGetsItsBodyMotorAgentAndHatAndIsListedForHats) {
    // Replaces the fixture's builder with one that returns a bare skeleton object, so the parts
    // checked below must have been added by the spawning itself.
    house->creatureBuilder = [this](const std::string& key, AnimalManager::AnimalStage, engine::Vec3) {
        return MakeSkeletonObject(key, "animals/" + key);
    };
    auto* hats = engine::GameObject::Create("Hats")->AddComponent<HouseHatsController>();
    manager->SetAnimalStage("fox", Stage::Adult);
    // The counter gives out avoidance priorities: the new adult receives the value before the
    // step, 50, and the counter moves on to 51 for the next creature.
    const int before = HouseController::priority;
    EXPECT_EQ(before, 50);  // every run starts over, whatever earlier tests spawned
    Adult* adult = house->SpawnAdult("fox", {1, 0, 0});
    ASSERT_NE(adult, nullptr);
    EXPECT_EQ(HouseController::priority, before + 1);
    EXPECT_TRUE(adult->animalMotor);
    EXPECT_TRUE(adult->animalMotor->rb);
    ASSERT_TRUE(adult->navigationAgent);
    EXPECT_FALSE(adult->navigationAgent->enabled());  // an adult starts with its agent off
    EXPECT_EQ(adult->navigationAgent->avoidancePriority, before);
    auto* hat = adult->GetComponent<HatController>();
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->animalKey, "fox");
    EXPECT_TRUE(HouseManager::Instance == nullptr || HouseManager::Instance->GetAnimalHouseData("fox"));
    // Raising the load event by hand is what lets the hats pick up the adult's controller; it is
    // looked up only after this.
    HouseController::OnHouseControllerLoad.Invoke();
    EXPECT_EQ(hats->FindController("fox"), hat);
    // The fixture of this suite clears only the HouseManager, so the hats instance has to be reset
    // here.
    HouseHatsController::Instance.reset();
}

TEST_F(KidAdultTest, AnAdultBeforeADoorWhoseMinigameCannotStartFallsInsteadOfShrinkingAway) {
    Adult* adult = Make<Adult>("cat");
    auto* object = engine::GameObject::Create("JumperDoor");
    object->SetLayer(engine::Layers::NameToLayer("BackgroundRaycastable"));
    object->transform()->SetPosition({0, 0, 3});
    object->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 0.5f});
    auto* door = object->AddComponent<DoorLoadMinigame>();
    door->testDoor = true;
    StepFrames(1);
    // The door counts as unlocked, so the fall below comes from the change that could not start
    // and not from a locked door.
    ASSERT_TRUE(door->minigameUnlocked());
    adult->OnDragStart({0, 0, 0});
    adult->OnDragEnd({0, 0, 0});  // no minigame frame here: the door refuses the change
    EXPECT_FALSE(door->transitioning());
    EXPECT_EQ(adult->bodyState(), Body::Falling);
    EXPECT_TRUE(log.HasContaining("no minigame frame")) << log.Dump();
    StepSeconds(2);
    // An accepted traveller would have shrunk to 0 in these two seconds, so a scale above 0.5
    // shows that no shrinking was left running.
    EXPECT_GT(adult->transform()->localScale().x, 0.5f);
}

}  // namespace
