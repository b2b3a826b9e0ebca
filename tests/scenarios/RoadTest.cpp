#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "creatures/Baby.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInputProvider.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/window/UIManager.h"
#include "house/HouseController.h"
#include "house/HouseUI.h"
#include "minigames/frame/DoorLoadMinigame.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "screens/StartUI.h"
#include "screens/TutorialManager.h"
#include "screens/windows/ParentalGate.h"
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
// lamp's box and the cat grown to an adult, and through the jumper door (the tutorial's last step).
TEST_F(Road, StoriesFirstFromAFreshInstallThroughTheJumperDoor) {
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

    // A tap on the jumper door starts the first minigame, the tutorial's last step.
    DoorLoadMinigame* jumper = nullptr;
    for (DoorLoadMinigame* door : engine::FindObjectsOfType<DoorLoadMinigame>())
        if (door->minigame == Minigame::Jumper) jumper = door;
    ASSERT_TRUE(jumper && jumper->DoorBody());
    for (int scrolls = 0; scrolls < 10 && player.TapWorld(jumper->DoorBody()->bounds().center, 2, "tap the jumper door") == "scroll";
         ++scrolls) {
    }
    for (int i = 0; i < 60 * 20 && engine::SceneManager::GetActiveScene()->name() != "JumperV3"; ++i) session.Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "JumperV3");
    EXPECT_EQ(testsupport::ReadRoadProgress().tutorialStage,
              static_cast<int>(TutorialManager::TutorialStageProgress::PlayFirstMinigame));
    // Its home button leads back to the house.
    EXPECT_TRUE(player.PlayUntil([] { return HouseController::Instance != nullptr; }, 30)) << player.MovesText();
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

namespace {

// Windows a child's stray taps open (the parental gate on the start screen, the HUD's shop and
// pets collection in the house) keep the world's touches: the player closes each by its cross
// and plays on.
TEST_F(Road, AWindowOpenedByAStrayTapIsClosedByItsCrossAndThePlayGoesOn) {
    testsupport::ScenarioSession session;
    session.Start();
    testsupport::RoadPlayer player(session.input(), [&](int n) { session.Frames(n); });
    auto tap = [&](engine::GameObject* piece) {
        session.input().Finger(0).Press(testsupport::ScreenMiddle(piece)).Hold(2).Release();
        session.Frames(40);
    };
    auto closedBy = [&](const std::string& cross) {
        const auto& moves = player.moves();
        return std::find(moves.begin(), moves.end(), "tap the cross of " + cross) != moves.end();
    };

    ASSERT_TRUE(player.PlayUntil([] { return engine::FindObjectOfType<StartUI>() && ParentalGate::Instance; }, 30));
    session.Frames(90);
    tap(engine::FindObjectOfType<StartUI>()->settingsButton.get());
    ASSERT_TRUE(ParentalGate::Instance->IsShown());
    ASSERT_TRUE(player.PlayUntil([] { return HouseController::Instance != nullptr; }, 60)) << player.MovesText();
    EXPECT_TRUE(closedBy("the parental gate")) << player.MovesText();

    ASSERT_TRUE(player.PlayUntil([] { return HouseUI::Instance && HouseUI::Instance->shopButton->activeInHierarchy(); }, 120))
        << player.MovesText();
    session.Frames(60);
    for (auto [button, window] : {std::pair{&HouseUI::shopButton, "ShopUI"}, std::pair{&HouseUI::eggsButton, "PetsCollectionUI"}}) {
        SCOPED_TRACE(window);
        tap((HouseUI::Instance.get()->*button).get());
        ASSERT_NE(UIManager::Instance->GetActiveWindow(), nullptr) << "the tap opens the window";
        const testsupport::RoadProgress before = testsupport::ReadRoadProgress();
        ASSERT_TRUE(player.PlayUntil([&] { return testsupport::ReadRoadProgress().Beyond(before); }, 60))
            << player.MovesText();
        EXPECT_TRUE(closedBy(window)) << player.MovesText();
    }
}

}  // namespace
