#include <gtest/gtest.h>

#include <cstdio>

#include "creatures/Baby.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/core/GameObject.h"
#include "foundation/currency/CurrencyManager.h"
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

namespace {

Baby* TheBaby() {
    auto babies = engine::FindObjectsOfType<Baby>();
    return babies.empty() ? nullptr : babies.front();
}

/// Plays the kitchen's story by its marker and waits for its end.
::testing::AssertionResult PlaysTheFirstStoryToItsEnd(testsupport::RoadPlayer& player) {
    player.order = {Move::Story};
    if (!player.PlayUntil([] { return StoryTimeManager::Instance && StoryTimeManager::Instance->isStoryTimePlaying(); }, 60))
        return ::testing::AssertionFailure() << "the story did not start\n" << player.MovesText();
    if (!player.PlayUntil([] { return StoryTimeManager::Instance->IsStoryTimeFinished("1_KitchenBreakfast"); }, 120))
        return ::testing::AssertionFailure() << "the story never ended\n" << player.MovesText();
    Baby* baby = TheBaby();
    if (!baby || baby->inStoryTime) return ::testing::AssertionFailure() << "the baby was not given back";
    return ::testing::AssertionSuccess();
}

// Fed on the first play, the baby asks for food again on the next start; the story begins while
// its hungry bubble shows: the bubble's end must leave the story's animation alone.
TEST_F(Road, AFirstStoryBegunWhileTheBabyAsksForFoodAfterARestartEnds) {
    {
        testsupport::ScenarioSession session;
        session.Start();
        testsupport::RoadPlayer player(session.input(), [&](int n) { session.Frames(n); });
        player.order = {Move::Feed};
        ASSERT_TRUE(player.PlayUntil([] { return CurrencyManager::Instance &&
                                                 CurrencyManager::Instance->GetCurrencyAmount("reward") == 1; }, 300));
        session.Frames(300);
    }
    KillAndRestart();
    testsupport::ScenarioSession session;
    session.Start();
    testsupport::RoadPlayer player(session.input(), [&](int n) { session.Frames(n); });
    player.order = {};
    ASSERT_TRUE(player.PlayUntil([] { return TheBaby() && TheBaby()->state == BabyAnimal::State::AskingForFood &&
                                             TheBaby()->IsBubbleShowing(); }, 60));
    EXPECT_TRUE(PlaysTheFirstStoryToItsEnd(player));
}

}  // namespace
