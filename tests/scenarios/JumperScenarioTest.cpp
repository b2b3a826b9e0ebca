#include <gtest/gtest.h>

#include <chrono>

#include "creatures/registry/AnimalManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "foundation/save/SaveDataContainer.h"
#include "foundation/save/SavedData.h"
#include "platform/tasks/MainThreadQueue.h"
#include "platform/PreferenceStore.h"
#include "screens/TutorialManager.h"
#include "story/StoryTimeManager.h"
#include "tests/support/ScenarioTest.h"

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

class JumperRoundTrip : public testsupport::ScenarioTest {
protected:
    void Relaunch() {
        SavedData::Save();
        ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(20)));
        engine.reset();
        engine::EventRegistry::ClearAll();
        platform::MainThreadQueue::Clear();
        SavedData::ResetForTests();
        platform::PreferenceStore::Init(dataDir);
        SavedData::Init();
        engine = std::make_unique<engine::Engine>();
    }
};

// From the house's jumper door the cat climbs the first level to its finish row, landing by
// landing, with a tap on the left or right half of the screen each time; the win window's home
// button brings it back to the house with the stars it collected.
TEST_F(JumperRoundTrip, TheCatClimbsTheFirstLevelFromTheDoorAndComesHomeWithItsStars) {
    WriteReturningPlayer();
    Relaunch();
    ExpectScenario("jumper_climb");
    EXPECT_EQ(SavedData::GetInt("Jumper_Completed_Levels", 0), 1);
}

}  // namespace
