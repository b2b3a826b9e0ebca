#include <gtest/gtest.h>

#include "creatures/registry/AnimalManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/save/SavedData.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/racing/RacingGameManager.h"
#include "minigames/racing/RacingScene.h"
#include "minigames/racing/RacingUI.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace PetsRacing;

/// The racing scene from its content, with the frame and a currency manager beside it as the
/// program keeps them, grown creatures in the save and a scripted finger.
class RacingScene : public testsupport::EngineTest {
protected:
    RacingScene() {
        platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
        SavedData::Init();
        for (const char* key : {"cat", "bunny", "chick"})
            SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + key, static_cast<int>(AnimalManager::AnimalStage::Adult));
        input = std::make_shared<engine::ScriptedInputProvider>();
        engine::Input::SetProvider(input);
        CurrencyManagerData::Create({{"reward", {}}, {"star", {}}, {"bolt", {}}});
        engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        frame = engine::GameObject::Create("MinigameManager")->AddComponent<MinigameManager>();
    }
    void BuildScene() {
        engine->BeginBatch();
        BuildRacingScene();
        engine->EndBatch();
        StepFrames(2);
    }
    RacingWorld& world() { return *GameManager::Instance->world(); }

    std::shared_ptr<engine::ScriptedInputProvider> input;
    MinigameManager* frame = nullptr;
};

// The cat walks off the pier onto its first raft, the two other grown creatures join as rivals,
// and a mouse drag up of 100 pixels jumps it to the lane above.
TEST_F(RacingScene, TheRaceStartsFromThePierAndADragUpJumpsALane) {
    frame->travellingFluffins = {"cat"};
    BuildScene();
    ASSERT_NE(GameManager::Instance.get(), nullptr);
    EXPECT_EQ(world().levelLength, 90) << "a fresh save plays the first designed level";
    ASSERT_TRUE(StepUntil([&] { return world().gameStarted; }, 600));
    EXPECT_EQ(world().enemiesCount, 2);
    for (const auto& rival : world().enemies) EXPECT_NE(rival->animalKey, "cat") << "a traveller never races against itself";
    ASSERT_TRUE(StepUntil([&] { return world().player->atTheEnd; }, 600));
    const int lane = world().player->platform()->lane;
    ASSERT_EQ(lane, 1);
    input->Finger(0).Press({900, 300}).MoveTo({900, 400}, 4).Release();
    StepFrames(8);
    const Platform* now = world().player->platform();
    EXPECT_TRUE(world().player->jumpingToWater || (now && now->lane == 2));
}

// A first place from the debug win stores the level; the win window shows what was earned and a
// tap once it is up leaves for the house.
TEST_F(RacingScene, AWinStoresTheLevelOpensTheWinWindowAndATapLeaves) {
    BuildScene();
    frame->OnSetMinigameDebugComplete.Invoke();
    ASSERT_TRUE(StepUntil([&] { return world().readyToLeave; }, 900));
    EXPECT_EQ(SavedData::GetInt(GameManager::completedLevelSaveData, -1), 0);
    EXPECT_EQ(frame->minigameRewards, "star,3;bolt,1");
    ASSERT_TRUE(PetsRacingUI::Instance->IsWinWindowOpen());
    EXPECT_EQ(world().enemiesCount, 0) << "finished during the walk-in: no rivals made";
    input->Finger(0).Press({100, 100}).Release();
    StepFrames(3);
    EXPECT_TRUE(GameManager::Instance->leaving());
}

}  // namespace
