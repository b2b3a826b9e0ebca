#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/support/RacingSceneFixture.h"

namespace {

using namespace PetsRacing;
using RacingScene = testsupport::RacingSceneFixture;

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
    // The first race shows the swipe: the hand slides, rests and slides again until a jump.
    PetsRacingUI& ui = *PetsRacingUI::Instance;
    ASSERT_TRUE(StepUntil([&] { return ui.IsHintShown(); }, 120));
    ASSERT_TRUE(StepUntil([&] { return !ui.IsHintShown(); }, 600)) << "one slide ends";
    EXPECT_TRUE(StepUntil([&] { return ui.IsHintShown(); }, 200)) << "and comes again after a rest";
    Swipe({900, 300}, 100);
    const Platform* now = world().player->platform();
    EXPECT_TRUE(world().player->jumpingToWater || (now && now->lane == 2));
    EXPECT_FALSE(ui.IsHintShown());
    StepFrames(300);
    EXPECT_FALSE(ui.IsHintShown()) << "gone for the rest of the race";
}

TEST_F(RacingScene, ALaterRaceShowsNoSwipeHint) {
    frame->SetMinigameIsPlayed(Minigame::PetsRacing, true);
    BuildScene();
    ASSERT_TRUE(StepUntil([&] { return world().gameStarted; }, 600));
    StepFrames(120);
    EXPECT_FALSE(PetsRacingUI::Instance->IsHintShown());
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
    // The window throws its first confetti 1.5 s after it opens.
    engine::Transform* confetti = PetsRacingUI::Instance->confettiLayer->transform();
    EXPECT_EQ(confetti->childCount(), 0u);
    StepFrames(100);
    ASSERT_GT(confetti->childCount(), 0u);
    EXPECT_TRUE(confetti->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(world().enemiesCount, 0) << "finished during the walk-in: no rivals made";
    input->Finger(0).Press({100, 100}).Release();
    StepFrames(3);
    EXPECT_TRUE(GameManager::Instance->leaving());
}

}  // namespace
