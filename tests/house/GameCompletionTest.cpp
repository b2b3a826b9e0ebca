/*
 * Drives creatures through their stages and looks for the saved analytics key that marks a
 * finished game. The fixture clears the first-play flag and builds the manager before the house,
 * then steps one frame so start-up is over before any stage changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "creatures/registry/AnimalManager.h"
#include "foundation/save/SavedData.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "tests/support/HouseFixture.h"

namespace {

using Stage = AnimalManager::AnimalStage;

class GameCompletionTest : public HouseFixture {
protected:
    GameCompletionTest() {
        MakeCatalogue({"cat", "fox"});
        SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
        animals = MakeManager();
        MakeHouse();
        StepFrames(1);
    }
    static bool Reported() {
        // Only the key's presence counts, so its stored value is ignored.
        return SavedData::HasKey(std::string(AnalyticsWrapper::TRACKED_PREFIX) + "Completed The Game");
    }
    AnimalManager* animals = nullptr;
};

TEST_F(GameCompletionTest, TheGameIsCompleteOnlyWithEveryCreatureGrownAndNoStoryLeft) {
    animals->SetAnimalStage("cat", Stage::Adult);
    EXPECT_FALSE(Reported()) << "the fox is still locked";
    stories->InactiveStoryTimes.push_back("5_NurseryDrawing");
    animals->SetAnimalStage("fox", Stage::Kid);
    EXPECT_FALSE(Reported()) << "a story waits";
    // Emptying the list is followed by another stage change before the report is looked for.
    stories->InactiveStoryTimes.clear();
    animals->SetAnimalStage("fox", Stage::Adult);
    EXPECT_TRUE(Reported());
    EXPECT_TRUE(house->IsGameCompleted());
}

}  // namespace
