#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "platform/tasks/MainThreadQueue.h"
#include "platform/PreferenceStore.h"
#include "creatures/registry/AnimalManager.h"
#include "foundation/save/SaveDataContainer.h"
#include "foundation/save/SavedData.h"
#include "items/machines/BabyFoodMachine.h"
#include "screens/TutorialManager.h"
#include "story/StoryTimeManager.h"
#include "tests/support/ScenarioTest.h"

namespace {

/// A returning player's save, written through the game's own save calls: past the first play,
/// the kitchen's story finished (so the kitchen is open) and its fridge taken out of its box a
/// day ago, the milk machine's shelf full, and the first cat a baby with no growth cycle done.
void WriteReturningPlayer() {
    SavedData::Init();  // the earlier launches' save
    SavedData::SetInt("FirstTimePlaying", 0);
    SavedData::SetInt(TutorialManager::completedTutorialString,
                      static_cast<int>(TutorialManager::TutorialStageProgress::PlayFirstMinigame));
    SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + AnimalManager::FirstAnimalKey,
                      static_cast<int>(AnimalManager::AnimalStage::Baby));
    SavedData::SetInt(std::string("Growth_Cycle_") + AnimalManager::FirstAnimalKey, 0);
    SavedData::SetInt(BabyFoodMachine::KEY_SAVEDATA_BOTTLES, BabyFoodMachine::MAX_BOTTLES);
    SaveDataContainer<int> stories(StoryTimeManager::STORY_PLAYED_SAVED_DATA_STRING, StoryTimeManager::kNotPlayed, '|',
                                   true, true);
    stories.SetValue(0, StoryTimeManager::kFinished);  // "1_KitchenBreakfast"
    const long long dayAgo = engine::WallClock::Current()->UtcNowUnixSecondsWhole() - 24 * 60 * 60;
    SavedData::SetString("kitchen_fridge_unlocked", std::to_string(dayAgo));
}

using ReturningPlayer = testsupport::ScenarioTest;

// The cat grows from baby to kid to adult, each time fed and tapped; the adult, tired, is carried
// onto the bed, sleeps and wakes, and its AI takes it to the fridge, which it powers.
TEST_F(ReturningPlayer, ItsCatGrowsUpSleepsInTheBedAndPowersTheFridge) {
    WriteReturningPlayer();
    LaunchAgain();
    ExpectScenario("grown_cat");
}

}  // namespace
