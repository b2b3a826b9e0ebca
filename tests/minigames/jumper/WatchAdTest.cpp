/*
 * Plays the jumper's offer of a booster for a watched ad through scripted taps. One fixture runs
 * the whole program with the test-ads network, the other only the jumper scene, where no ad can be
 * shown. Both put the offer on the leaf right of the start, tap the right half of the screen to
 * jump onto it, wait for the window and then tap a button found by its path. The results are read
 * from the booster count, the windows and whether the game runs again.
 */
#include <gtest/gtest.h>

#include "ads/AdsOverTimeTracker.h"
#include "ads/testads/TestAdsController.h"
#include "ads/testads/TestAdsPanel.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/ui/Button.h"
#include "foundation/save/SavedData.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/jumper/JumperGameManager.h"
#include "minigames/jumper/JumperScene.h"
#include "minigames/jumper/JumperUI.h"
#include "tests/support/JumperSceneFixture.h"
#include "tests/support/SceneFlowFixture.h"

using namespace JumperV3;
using JumperGame = JumperV3::GameManager;
using Plumora::AdServices;
using Plumora::TestAdsController;
using Plumora::TestAdsPanel;

namespace {

// Both kinds are added up, so a test can check that a booster was given without knowing which one.
int Boosters(JumperGame& game) {
    return game.GetBoosterAmount(Booster::JetPack) + game.GetBoosterAmount(Booster::Magnet);
}

/// Puts the offer on the leaf right of the start and jumps onto it; the window is then open.
void PlaceOfferRightOfTheStart(JumperGame& game) {
    LevelGenerator& generator = game.world()->levelGenerator;
    GridTile* tile = generator.GetTile({5, 0});
    // A fatal assertion leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(tile && tile->Platform());
    ASSERT_NE(generator.SpawnPlatformItem(tile, PlatformItemType::AdForBooster), nullptr);
}

engine::Vec2 ScreenOf(engine::GameObject* window, const char* path) {
    engine::Transform* found = window->transform()->Find(path);
    // A path that is not found gives a point outside the screen instead of a null access.
    if (!found) return {-1, -1};
    const engine::Vec3 at = found->position();
    return {at.x, at.y};
}

/// The whole program with the test-ads network and the real jumper scene.
class JumperWatchAdTest : public SceneFlowTest {
protected:
    // Settings, scene builder and input provider are all in place before StartGame runs, so the
    // program starts up with them.
    JumperWatchAdTest() {
        UseKitSettings({{"test_ads", true}});
        engine::SceneList::Register("JumperV3", [] { BuildJumperScene(); });
        input = std::make_shared<engine::ScriptedInputProvider>();
        engine::Input::SetProvider(input);
    }

    void Tap(engine::Vec2 at) {
        // The finger stays down for two frames, and five more frames let the interface react to
        // the release.
        input->Finger(0).Press(at).Hold(2).Release().Wait(1);
        StepFrames(5);
    }

    void OpenOfferAndWatch() {
        // The short timeout is set before StartGame, so start-up does not wait out the normal one.
        Plumora::SoomlaWrapper::SetInitTimeoutForTests(std::chrono::milliseconds(1));
        ASSERT_NO_FATAL_FAILURE(StartGame());
        ASSERT_TRUE(StepUntil([] { return AdServices::state == AdServices::STATE_ENABLED; }, 600)) << log.Dump();
        engine::GameObject* frame = engine::GameObject::Create("MinigameManager");
        frame->AddComponent<MinigameManager>();
        // The frame object has to outlive the change to the jumper scene made next.
        engine::KeepAcrossScenes(frame);
        ASSERT_NO_FATAL_FAILURE(GoTo("JumperV3"));
        // Both instances belong to the jumper scene, so they are read only after GoTo has
        // finished.
        game = JumperGame::Instance.get();
        ui = JumperUI::Instance.get();
        ASSERT_TRUE(game && ui);
        ASSERT_NO_FATAL_FAILURE(PlaceOfferRightOfTheStart(*game));
        Tap({engine::Screen::width() * 0.75f, engine::Screen::height() * 0.5f});
        // Forty frames cover the jump to the leaf and the opening of the window.
        StepFrames(40);
        ASSERT_TRUE(ui->IsWatchAdUIOpen()) << log.Dump();
        EXPECT_FALSE(game->isGameRunning()) << "the offer pauses the game";
        Tap(ScreenOf(ui->watchAdWindow.get(), "Panel/WatchButton"));
        ASSERT_TRUE(TestAdsController::instance && TestAdsController::instance->IsShowing()) << log.Dump();
        // Touches are off while the ad shows, and the test checks that they are back once it has
        // ended.
        EXPECT_FALSE(TouchControls::Instance->touchesEnabled());
    }

    std::shared_ptr<engine::ScriptedInputProvider> input;
    JumperGame* game = nullptr;
    JumperUI* ui = nullptr;
};

// One way for the ad to end: the button that ends it, the boosters held afterwards and by how much
// the count of watched rewarded ads grows.
struct AdEnd {
    const char* button;
    int boosters;
    int watched;
};

class JumperWatchAdEndTest : public JumperWatchAdTest, public ::testing::WithParamInterface<AdEnd> {};

TEST_P(JumperWatchAdEndTest, OnlyAnAdWatchedToItsEndGivesABoosterAndPlayGoesOnEitherWay) {
    const AdEnd c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenOfferAndWatch());
    // The counter is static and may already hold a value, so only its growth is compared.
    const int watched = Plumora::AdsOverTimeTracker::rewardedWatched;
    ASSERT_NO_FATAL_FAILURE(PressOnTestAd(c.button));
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
    EXPECT_EQ(Plumora::AdsOverTimeTracker::rewardedWatched, watched + c.watched);
    ASSERT_TRUE(StepUntil([this] { return !ui->IsWatchAdUIOpen(); }, 240)) << log.Dump();
    EXPECT_EQ(Boosters(*game), c.boosters);
    EXPECT_TRUE(game->isGameRunning());
    EXPECT_EQ(ActiveScene(), "JumperV3");
}

INSTANTIATE_TEST_SUITE_P(Ends, JumperWatchAdEndTest,
                         ::testing::Values(AdEnd{TestAdsPanel::COMPLETED_BUTTON_NAME, 1, 1},
                                           AdEnd{TestAdsPanel::NOT_COMPLETED_BUTTON_NAME, 0, 0}));

/// The scene alone: no ads can be shown.
class JumperOfferWithoutAdsTest : public testsupport::JumperSceneFixture,
                                  public ::testing::WithParamInterface<const char*> {};

TEST_P(JumperOfferWithoutAdsTest, WatchWithNoAdOrCloseShutsTheOfferWithoutABoosterAndTheWinWaitsForIt) {
    BuildScene();
    ASSERT_NO_FATAL_FAILURE(PlaceOfferRightOfTheStart(*game()));
    Tap({engine::Screen::width() * 0.75f, engine::Screen::height() * 0.5f});
    StepFrames(40);
    JumperUI* ui = JumperUI::Instance.get();
    ASSERT_TRUE(ui->IsWatchAdUIOpen()) << log.Dump();
    // The testers' win meanwhile keeps its window until the offer has gone.
    frame->OnSetMinigameDebugComplete.Invoke();
    StepFrames(30);
    // The game counts as won at once, while only the win window is held back by the open offer.
    EXPECT_TRUE(world().gameWon);
    EXPECT_FALSE(ui->IsWinWindowOpen());
    Tap(ScreenOf(ui->watchAdWindow.get(), GetParam()));
    ASSERT_TRUE(StepUntil([ui] { return !ui->IsWatchAdUIOpen(); }, 120)) << log.Dump();
    EXPECT_EQ(Boosters(*game()), 0);
    // The win window follows within a few frames of the offer closing, with no further input.
    StepFrames(5);
    EXPECT_TRUE(ui->IsWinWindowOpen());
}

INSTANTIATE_TEST_SUITE_P(Buttons, JumperOfferWithoutAdsTest, ::testing::Values("Panel/WatchButton", "Panel/CloseButton"));

}  // namespace
