#include <gtest/gtest.h>

#include <chrono>

#include "creatures/registry/AnimalManager.h"
#include "engine/core/Engine.h"
#include "foundation/save/SaveDataContainer.h"
#include "foundation/save/SavedData.h"
#include "platform/tasks/MainThreadQueue.h"
#include "platform/PreferenceStore.h"
#include "screens/TutorialManager.h"
#include "story/StoryTimeManager.h"
#include "tests/support/ScenarioTest.h"
#include "engine/input/ScriptedInputProvider.h"
#include "minigames/racing/RacingGameManager.h"

namespace {

/// A returning player's save: past the first play and the kitchen's story, which opens the
/// jumper's door; the first cat an adult.
void WriteReturningPlayer() {
    SavedData::Init();
    SavedData::SetInt("FirstTimePlaying", 0);
    SavedData::SetInt(TutorialManager::completedTutorialString,
                      static_cast<int>(TutorialManager::TutorialStageProgress::PlayFirstMinigame));
    SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + AnimalManager::FirstAnimalKey,
                      static_cast<int>(AnimalManager::AnimalStage::Adult));
    SaveDataContainer<int> stories(StoryTimeManager::STORY_PLAYED_SAVED_DATA_STRING, StoryTimeManager::kNotPlayed, '|',
                                   true, true);
    stories.SetValue(0, StoryTimeManager::kFinished);  // "1_KitchenBreakfast"
}

using JumperRoundTrip = testsupport::ScenarioTest;

// From the house's jumper door the cat climbs the first level to its finish row, landing by
// landing, with a tap on the left or right half of the screen each time; the win window's home
// button brings it back to the house with the stars it collected.
TEST_F(JumperRoundTrip, TheCatClimbsTheFirstLevelFromTheDoorAndComesHomeWithItsStars) {
    WriteReturningPlayer();
    LaunchAgain();
    ExpectScenario("jumper_climb");
    EXPECT_EQ(SavedData::GetInt("Jumper_Completed_Levels", 0), 1);
}

}  // namespace

namespace {

// From the kitchen's race door the cat swipes itself off the top lane into the water; the lose
// window's home button brings it back, and no level is stored.
TEST_F(JumperRoundTrip, TheCatFallsInTheRaceAndGoesHomeFromTheLoseWindow) {
    WriteReturningPlayer();
    LaunchAgain();
    ExpectScenario("racing_lost");
    EXPECT_EQ(SavedData::GetInt("Pets_Racing_Completed_Levels", -1), -1);
}

}  // namespace

namespace {

// A child at the race: it looks at the river and drags the mouse up or down when a raft lies
// just ahead in the lane above or below; after the finish, a tap once the win window is up.
void ChildAtTheRace(testsupport::ScenarioSession& session) {
    auto wait = std::make_shared<int>(0);
    session.EveryFrame([&session, wait] {
        PetsRacing::GameManager* game = PetsRacing::GameManager::Instance.get();
        if (!game || !game->world() || !game->world()->player || game->leaving() || --*wait > 0) return;
        PetsRacing::RacingWorld& world = *game->world();
        PetsRacing::PlayerFluffin& p = *world.player;
        auto& finger = session.input().Finger(0);
        if (world.readyToLeave) {
            finger.Press({960, 300}).Hold(2).Release();
            *wait = 30;
            return;
        }
        PetsRacing::Platform* raft = p.platform();
        if (!p.atTheEnd || p.IsJumping() || !p.canJump || !raft || p.gameEnded) return;
        auto raftAhead = [&](int lane) {
            const float x = p.WorldPosition().x;
            for (PetsRacing::Platform* other : world.GetPlatformsInLane(lane))
                if (other->position.x - other->GetExtents() < x + 1.6f && other->position.x + other->GetExtents() > x + 1.2f &&
                    other->moveSpeed >= raft->moveSpeed - 0.2f)
                    return true;
            return false;
        };
        float dy = 0;
        if (raft->lane < 2 && raftAhead(raft->lane + 1)) dy = 200;
        else if (raft->lane > 0 && raftAhead(raft->lane - 1)) dy = -200;
        if (dy == 0) return;
        finger.Press({960, 500}).MoveTo({960, 500 + dy}, 4).Release();
        *wait = 20;
    });
}

// From the kitchen's race door the cat races the first river to the podium and wins: the level
// is stored, so the next race is the second one.
TEST_F(JumperRoundTrip, TheCatWinsTheFirstRaceFromTheDoorAndComesHome) {
    WriteReturningPlayer();
    LaunchAgain();
    ExpectScenario("racing_won", ChildAtTheRace);
    EXPECT_EQ(SavedData::GetInt("Pets_Racing_Completed_Levels", -1), 0);
}

}  // namespace
