#include <gtest/gtest.h>

#include <string>

#include "tests/desktop/OffscreenSceneTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "minigames/jumper/JumperItems.h"
#include "tests/support/JumperSceneFixture.h"

namespace {

using namespace JumperV3;

/// The jumper drawn offscreen at 1280 x 720: the ad offer, mid-climb, the booster wheel, a flight and the win window.
class JumperSceneTest : public testsupport::OffscreenSceneTest<testsupport::JumperSceneFixture> {
protected:
    // Taps the half of the screen whose neighbour leaf is a usable platform.
    void ClimbOne() {
        PlayerController& p = world().player;
        int side = 1;
        if (p.currentTile) {
            auto usable = [](GridTile* t) { return t && t->Platform() && t->canBeInteracted; };
            side = usable(p.currentTile->left) ? 0 : 1;
        }
        Tap({side == 0 ? 320.0f : 960.0f, 360});
        StepUntilStill();
        StepFrames(3);
    }
    // The leaf the next ClimbOne lands on.
    GridTile* NextLeaf() {
        GridTile* at = world().player.currentTile;
        auto usable = [](GridTile* t) { return t && t->Platform() && t->canBeInteracted; };
        if (!at) return world().levelGenerator.GetTile({5, 0});
        return usable(at->left) ? at->left : at->right;
    }
};

TEST_F(JumperSceneTest, MidClimbTheWheelAndTheWinWindow) {
    BuildScene();
    ASSERT_NE(game(), nullptr) << log.Dump();
    JumperUI* ui = JumperUI::Instance.get();
    ASSERT_NE(ui, nullptr);
    // The booster offered for an ad (an item the levels do not place yet) on the next leaf.
    GridTile* next = NextLeaf();
    ASSERT_TRUE(next && next->Platform());
    if (next->platformItem) next->platformItem->DestroyItemFast();
    world().levelGenerator.SpawnPlatformItem(next, PlatformItemType::AdForBooster);
    ClimbOne();
    StepFrames(30);
    ASSERT_TRUE(ui->IsWatchAdUIOpen());
    Shot("jumper_watch_ad.png");
    engine::Transform* close = ui->watchAdWindow->transform()->Find("Panel/CloseButton");
    ASSERT_NE(close, nullptr);
    Tap({close->position().x, close->position().y});
    StepFrames(30);
    EXPECT_FALSE(ui->IsWatchAdUIOpen());

    for (int i = 0; i < 7 && !world().gameWon; ++i) ClimbOne();
    Shot("jumper_climb.png");

    ui->StartDebugAnim();
    StepFrames(60);
    Shot("jumper_wheel.png");
    StepFrames(240);
    EXPECT_FALSE(ui->IsBoosterUIOpen());
    // The wheel's prize, the jetpack, waits on its button: a tap on it flies the cat up.
    ASSERT_EQ(game()->GetBoosterAmount(Booster::JetPack), 1);
    const float s = 720.0f / 1536;
    Tap({1280 - 150 * s, 560 * s});
    StepFrames(50);
    EXPECT_EQ(world().player.playerState, PlayerState::FlyingUp);
    Shot("jumper_jetpack.png");

    for (int i = 0; i < 80 && !world().gameWon; ++i) ClimbOne();
    ASSERT_TRUE(world().gameWon);
    StepFrames(90);
    EXPECT_TRUE(ui->IsWinWindowOpen());
    Shot("jumper_win.png");
    EXPECT_EQ(log.CountContaining("jumper/"), 0) << "every picture of the jumper reads\n" << log.Dump();
}

}  // namespace
