/*
 * Runs the lose window's respawn button through a rewarded test ad, in the full program flow. A
 * shared helper starts the program, enters the golf scene on the bridge level, lets the ball fall
 * into lava and presses respawn, ending with an ad on screen and touches off. The tests then
 * differ in how the ad is closed: watched to the end it puts the ball back, otherwise it leads to
 * the house.
 */
#include <gtest/gtest.h>

#include "ads/AdsOverTimeTracker.h"
#include "ads/testads/TestAdsController.h"
#include "ads/testads/TestAdsPanel.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/golf/GolfGameManager.h"
#include "minigames/golf/GolfScene.h"
#include "tests/support/SceneFlowFixture.h"

namespace {

using Plumora::AdServices;
using Plumora::TestAdsController;
using Plumora::TestAdsPanel;

/// The program with the test-ads network, the real golf scene and plain stand-ins elsewhere;
/// the bridge level, whose lava the ball falls into when nobody presses.
class GolfRespawnAdTest : public SceneFlowTest {
protected:
    GolfRespawnAdTest() {
        UseKitSettings({{"test_ads", true}});
        engine::SceneList::Register("Golf", [] { BuildGolfScene(); });
    }

    // A failed ASSERT leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void StartInLava() {
        Plumora::SoomlaWrapper::SetInitTimeoutForTests(std::chrono::milliseconds(1));
        ASSERT_NO_FATAL_FAILURE(StartGame());
        ASSERT_TRUE(StepUntil([] { return AdServices::state == AdServices::STATE_ENABLED; }, 600)) << log.Dump();
        engine::GameObject* frame = engine::GameObject::Create("MinigameManager");
        frame->AddComponent<MinigameManager>()->debugSelectedLevel = 1;
        // The manager is made before the golf scene loads and must survive the change, as it
        // carries the chosen level.
        engine::KeepAcrossScenes(frame);
        ASSERT_NO_FATAL_FAILURE(GoTo("Golf"));
        ASSERT_TRUE(StepUntil([this] { return log.HasContaining("Golf: ball fallen in lava"); }, 1800)) << log.Dump();
        StepSeconds(1);
        Golf::GameManager* game = Golf::GameManager::Instance.get();
        ASSERT_TRUE(game && game->loseUI->isOpen());
        // The window's respawn button.
        engine::Transform* respawn = game->loseUI->transform()->Find("Panel/RespawnButton");
        ASSERT_NE(respawn, nullptr);
        respawn->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
        StepFrames(2);
        ASSERT_TRUE(TestAdsController::instance && TestAdsController::instance->IsShowing()) << log.Dump();
        EXPECT_FALSE(TouchControls::Instance->touchesEnabled());
    }
};

TEST_F(GolfRespawnAdTest, AWatchedAdPutsTheBallBackAtTheStartAndTouchesOnAgain) {
    ASSERT_NO_FATAL_FAILURE(StartInLava());
    // The counter is static and may not be zero here, so the test compares it with its earlier
    // value.
    const int watched = Plumora::AdsOverTimeTracker::rewardedWatched;
    ASSERT_NO_FATAL_FAILURE(PressOnTestAd(TestAdsPanel::COMPLETED_BUTTON_NAME));
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
    EXPECT_EQ(Plumora::AdsOverTimeTracker::rewardedWatched, watched + 1);
    Golf::GameManager* game = Golf::GameManager::Instance.get();
    const engine::Vec2 spawn = game->GetLevelManager()->spawnCenter;
    // Height is left out, because the ball starts to drop again from the spawn.
    EXPECT_NEAR(game->playerBall->transform()->position().x, spawn.x, 0.5f);
    StepSeconds(1);
    EXPECT_FALSE(game->loseUI->isOpen());
    EXPECT_EQ(ActiveScene(), "Golf");
}

TEST_F(GolfRespawnAdTest, AnAdNotWatchedToTheEndLeavesForTheHouse) {
    ASSERT_NO_FATAL_FAILURE(StartInLava());
    ASSERT_NO_FATAL_FAILURE(PressOnTestAd(TestAdsPanel::NOT_COMPLETED_BUTTON_NAME));
    // Touches must come back on this path too, and before the house has loaded.
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "House"; }, 600)) << log.Dump();
}

}  // namespace
