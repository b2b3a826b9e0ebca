#include <gtest/gtest.h>

#include <cstdio>

#include "creatures/Baby.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/core/GameObject.h"
#include "foundation/currency/CurrencyManager.h"
#include "platform/tasks/KeyedTaskQueue.h"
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

namespace {

// A child who grows the cat as soon as it offers to, before any story: the kitchen's story still
// comes (it is written for a grown creature, and an adult stays one), is played by touch, and
// the road goes on to the jumper door.
TEST_F(Road, GrowingFirstFromAFreshInstallToTheJumperDoor) {
    testsupport::ScenarioSession session;
    session.Start();
    testsupport::RoadPlayer player(session.input(), [&](int n) { session.Frames(n); });
    player.order = {Move::Grow, Move::Feed, Move::Story, Move::Box};
    ASSERT_TRUE(player.PlayUntil(
        [] {
            return StoryTimeManager::Instance && StoryTimeManager::Instance->IsStoryTimeFinished("1_KitchenBreakfast") &&
                   testsupport::RoadPlayer::JumperDoorLeadsOn();
        },
        600))
        << testsupport::ReadRoadProgress().Text() << "\n" << player.MovesText();
}

}  // namespace
