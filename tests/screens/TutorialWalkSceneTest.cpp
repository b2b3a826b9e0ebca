/*
 * Starts the house scene from saved progress and checks whether a scripted walk takes over the cat
 * or leaves it to its own AI. The fixture prepares the saved data, scripted input and currency
 * first; a test then writes the tutorial stage and only afterwards builds the scene, so the scene
 * starts with that stage in place. Stage 5 must produce a sequence that owns the cat, and stage 6
 * must produce none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "creatures/GrownAnimal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputProvider.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "house/HouseScene.h"
#include "screens/AIScenarioSequencer.h"
#include "screens/TutorialAIS.h"
#include "screens/TutorialManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HouseContent.h"

namespace {

using Drive = GrownAnimal::ANIMAL_BEHAVIOUR_STATE;

/// The "House" scene from its content for a returning player whose first creature is a kid.
class TutorialWalkSceneTest : public testsupport::EngineTest {
protected:
    TutorialWalkSceneTest() {
        SavedData::Init();
        input = testsupport::UseScriptedHouseInput();
        engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        SavedData::SetInt("FirstTimePlaying", 0);
        SavedData::SetInt("Unlocked_Animal_cat", 3);
    }
    ~TutorialWalkSceneTest() override { testsupport::EndScriptedHouseScene(); }
    // Gives null when the controller, the cat's object or its component is missing, so a test can
    // fail on an assertion instead of crashing.
    GrownAnimal* Cat() {
        engine::GameObject* object = HouseController::Instance ? HouseController::Instance->GetAnimalObject("cat") : nullptr;
        return object ? object->GetComponent<GrownAnimal>() : nullptr;
    }
    std::shared_ptr<engine::ScriptedInputProvider> input;
};

TEST_F(TutorialWalkSceneTest, AfterTheFirstStoryTheFirstCreatureWalksToTheJumperDoorAndWaitsThere) {
    SavedData::SetInt(TutorialManager::completedTutorialString, 5);
    BuildHouseScene();
    StepFrames(3);
    ASSERT_TRUE(AIScenarioSequencer::Instance);
    TutorialAIS* walk = AIScenarioSequencer::Instance->sequence.get();
    ASSERT_NE(walk, nullptr) << "a house opened at the first story's stage starts the walk on its first frame";
    GrownAnimal* cat = Cat();
    ASSERT_NE(cat, nullptr) << log.Dump();
    EXPECT_EQ(walk->animal.get(), cat);
    EXPECT_EQ(cat->behaviourState(), Drive::Tutorial);
    // The bound of 60 * 30 = 1800 makes a walk that never arrives fail instead of looping forever.
    ASSERT_TRUE(StepUntil([&] { return walk->reachedDestination; }, 60 * 30)) << log.Dump();
    const engine::Vec3 at = cat->transform()->position();
    // Distance is measured on the ground plane from x and z, so a difference in height does not
    // count.
    EXPECT_LE(std::hypot(at.x - walk->tutorialDestination.x, at.z - walk->tutorialDestination.z), TutorialAIS::ON_SPOT_DISTANCE);
    // Arrival alone is not enough: state and place are checked again later to show that the cat
    // neither returns to its AI nor wanders off.
    StepSeconds(10);
    EXPECT_EQ(cat->behaviourState(), Drive::Tutorial) << "it waits there for the child";
    const engine::Vec3 later = cat->transform()->position();
    EXPECT_LE(std::hypot(later.x - walk->tutorialDestination.x, later.z - walk->tutorialDestination.z), TutorialAIS::ON_SPOT_DISTANCE);
    EXPECT_TRUE(TutorialAIS::doorDragInEnabled && !TutorialAIS::itemDragInEnabled);
}

TEST_F(TutorialWalkSceneTest, AfterTheFirstMinigameNoWalkStartsAndTheCreatureLivesByItsAI) {
    SavedData::SetInt(TutorialManager::completedTutorialString, 6);
    BuildHouseScene();
    StepFrames(3);
    ASSERT_TRUE(AIScenarioSequencer::Instance);
    EXPECT_FALSE(AIScenarioSequencer::Instance->sequence);
    ASSERT_NE(Cat(), nullptr);
    EXPECT_EQ(Cat()->behaviourState(), Drive::AI);
}

}  // namespace
