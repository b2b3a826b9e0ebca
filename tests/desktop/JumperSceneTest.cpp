#include <gtest/gtest.h>

#include <string>

#include "tests/desktop/OffscreenSceneTest.h"
#include "tests/support/JumperSceneFixture.h"

namespace {

using namespace JumperV3;

/// The jumper drawn offscreen at 1280 x 720: mid-climb, the booster wheel and the win window.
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
};

TEST_F(JumperSceneTest, MidClimbTheWheelAndTheWinWindow) {
    BuildScene();
    ASSERT_NE(game(), nullptr) << log.Dump();
    for (int i = 0; i < 8 && !world().gameWon; ++i) ClimbOne();
    Shot("jumper_climb.png");

    JumperUI* ui = JumperUI::Instance.get();
    ASSERT_NE(ui, nullptr);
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
