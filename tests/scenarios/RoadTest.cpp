#include <gtest/gtest.h>

#include "creatures/registry/AnimalManager.h"
#include "platform/KeyedTaskQueue.h"
#include "screens/TutorialManager.h"
#include "story/StoryTimeManager.h"
#include "tests/support/RoadPlayer.h"
#include "tests/support/ScenarioTest.h"

namespace {

using Move = testsupport::RoadPlayer::Move;

class Road : public testsupport::ScenarioTest {
protected:
    Road() { platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline); }
};

// A child who plays each story as soon as its marker shows: from a fresh install, by touches
// alone, through the hatch, the stars, the first feed, the kitchen's story and its rewards, the
// lamp's box and the cat grown to an adult, up to the jumper door (the tutorial's last step).
TEST_F(Road, StoriesFirstFromAFreshInstallToTheJumperDoor) {
    testsupport::ScenarioSession session;
    session.Start();
    testsupport::RoadPlayer player(session.input(), [&](int n) { session.Frames(n); });
    player.order = {Move::Story, Move::Box, Move::Feed, Move::Grow};
    ASSERT_TRUE(player.PlayUntil(
        [] {
            return StoryTimeManager::Instance && StoryTimeManager::Instance->IsStoryTimeFinished("1_KitchenBreakfast") &&
                   testsupport::RoadPlayer::JumperDoorLeadsOn() &&
                   AnimalManager::GetAnimalStage("cat") == AnimalManager::AnimalStage::Adult;
        },
        600))
        << testsupport::ReadRoadProgress().Text() << "\n" << player.MovesText();
    const testsupport::RoadProgress reached = testsupport::ReadRoadProgress();
    EXPECT_EQ(reached.tutorialStage, static_cast<int>(TutorialManager::TutorialStageProgress::FirstStoryCompleted));
    EXPECT_EQ(reached.itemsUnlocked, 1) << "the nursery lamp's box";
}

}  // namespace
