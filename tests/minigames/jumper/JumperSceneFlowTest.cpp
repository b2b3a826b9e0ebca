/*
 * Runs the whole jumper scene, from saved progress to the win window, and checks how the
 * playfield, the HUD, the saved data and the creature's view follow each other. Tests write any
 * saved values first, build the scene, then tap halves of the screen or call the UI directly and
 * step frames. Several checks are about order: progress is saved before the reward is paid, and a
 * booster counts only once its picture has arrived.
 */
#include <algorithm>

#include "creatures/Tutorial.h"
#include "engine/camera/Screen.h"
#include "foundation/touch/TouchControls.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "engine/ui/Text.h"
#include "minigames/jumper/JumperView.h"
#include "tests/support/JumperSceneFixture.h"

using namespace JumperV3;

namespace {

class JumperSceneFlowTest : public testsupport::JumperSceneFixture {
protected:
    float W() const { return static_cast<float>(engine::Screen::width()); }
    float H() const { return static_cast<float>(engine::Screen::height()); }
    engine::Vec2 LeftHalf() const { return {W() * 0.25f, H() * 0.5f}; }
    engine::Vec2 RightHalf() const { return {W() * 0.5f, H() * 0.5f}; }  // the middle counts as right
};

}  // namespace

// One row of saved progress and what it leads to: completed and stage are written before the scene
// starts, height and stageAfter are expected once it has.
struct Opening {
    int completed, stage, height, stageAfter;
};

class JumperOpeningTest : public JumperSceneFlowTest, public ::testing::WithParamInterface<Opening> {};

TEST_P(JumperOpeningTest, TheFirstFrameSetsUpTheLevelFromTheSavedProgress) {
    const Opening c = GetParam();
    // Both values have to be saved before BuildScene, because the level height and the tutorial
    // stage are settled from them during the opening.
    SavedData::SetInt(GameManager::CompletedLevelsDataString, c.completed);
    SavedData::SetInt(tutorialstage::SAVED_KEY, c.stage);
    // While analytics is still initialising, its hits are kept in url_stack, where the loop below
    // can count the page views.
    Plumora::GoogleAnalytics::state = Plumora::GoogleAnalytics::STATE_INITIALIZING;
    BuildScene();
    ASSERT_NE(game(), nullptr) << log.Dump();
    EXPECT_EQ(game()->currentLevelHeight(), c.height);
    EXPECT_EQ(tutorialstage::Current(), c.stageAfter) << "from stage " << c.stage;
    EXPECT_TRUE(frame->IsMinigameBeenPlayed(Minigame::Jumper));
    ASSERT_TRUE(TouchControls::Instance);
    EXPECT_NE(dynamic_cast<JumperTouchController*>(TouchControls::Instance->activeTouchController.get()), nullptr);
    int pageViews = 0;
    if (Plumora::GoogleAnalytics::url_stack)
        for (const auto& hit : *Plumora::GoogleAnalytics::url_stack)
            pageViews += hit.url.find("cd=Jumper") != std::string::npos;
    EXPECT_EQ(pageViews, 1);
}

// Saved stages 3 and 5 are both raised to 6, while 8 is left alone. The heights match LevelHeight:
// 0, 3 and 9 completed levels give 10, 35 and 65.
INSTANTIATE_TEST_SUITE_P(SavedProgress, JumperOpeningTest,
                         ::testing::Values(Opening{0, 3, 10, 6}, Opening{3, 5, 35, 6}, Opening{9, 8, 65, 8}));

TEST_F(JumperSceneFlowTest, TapsOnTheScreensHalvesJumpToTheirSideAndTapsOnTheHudDoNot) {
    BuildScene();
    // The home button is HUD: a tap on it leaves the creature where it is.
    const float s = H() / 1536;
    // The offset scales with the screen's height: at a height of 768, s is 0.5 and the tap lands
    // at x = 60, y = H - 60.
    Tap({120 * s, H() - 120 * s});
    EXPECT_TRUE(game()->leaving());
    EXPECT_EQ(world().player.playerState, PlayerState::StandingStart);
    Tap(RightHalf());
    StepUntilStill();
    // The jump to the right ends on row 0 at 2.5; the jump to the left then goes one row up and
    // 2.5 back, to 0.
    EXPECT_FLOAT_EQ(world().player.position.x, 2.5f);
    Tap(LeftHalf());
    StepUntilStill();
    ASSERT_NE(world().player.currentTile, nullptr);
    EXPECT_EQ(world().player.currentTile->row(), 1);
    EXPECT_FLOAT_EQ(world().player.position.x, 0.0f);
}

TEST_F(JumperSceneFlowTest, TheFinishSavesTheNextLevelBeforeItsRewardIsPaidAndNextLoadsOnce) {
    BuildScene();
    // Stays at -1 until the first star update of 3 or more after the win, and then holds the
    // progress saved at that moment. Reading it inside the handler is what proves the order; a
    // check after the win could not.
    int savedWhenPaid = -1;
    CurrencyManager::OnCurrencyUpdated.Add([&](std::string key, int amount) {
        if (key == "star" && amount >= 3 && savedWhenPaid < 0 && world().gameWon)
            savedWhenPaid = SavedData::GetInt(GameManager::CompletedLevelsDataString, -1);
    });
    std::vector<std::string> lines;
    GameManager::OnLog.Add([&](const std::string& line) { lines.push_back(line); });
    for (int i = 0; i < 60 && !world().gameWon; ++i) {
        PlayerController& p = world().player;
        auto usable = [](GridTile* t) { return t && t->Platform() && t->canBeInteracted; };
        // The left side is taken whenever its platform can be used, otherwise the right. At the
        // start there is no current tile, so the first jump goes right. Sixty jumps are the limit,
        // so a climb that gets stuck ends in a failed check and not in an endless loop.
        const bool left = p.currentTile && usable(p.currentTile->left);
        Tap(left ? LeftHalf() : RightHalf());
        StepUntilStill();
    }
    ASSERT_TRUE(world().gameWon);
    EXPECT_EQ(savedWhenPaid, 1);
    EXPECT_EQ(frame->GetReceivedAward().find("star,3;") != std::string::npos, true) << frame->GetReceivedAward();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "WIN!"), lines.end());

    // Taps after the win are dropped.
    const engine::Vec3 at = world().player.position;
    Tap(LeftHalf());
    StepFrames(40);
    EXPECT_EQ(world().player.position.x, at.x);

    StepFrames(30);
    JumperUI* ui = JumperUI::Instance.get();
    ASSERT_TRUE(ui->IsWinWindowOpen());
    ui->OnClickNext();
    // The second click must do nothing, which the single "next level" line confirms.
    ui->OnClickNext();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "next level"), 1);
}

TEST_F(JumperSceneFlowTest, TokensFillTheRingAQuarterEachAndTheFourthOpensTheWheel) {
    BuildScene();
    JumperUI* ui = JumperUI::Instance.get();
    // The ring's share is saved as a whole percentage, so each 0.25 adds 25. The fourth quarter
    // wraps it to 0 and opens the wheel.
    for (int expected : {25, 50, 75}) {
        ui->AddBoosterProgress(0.25f);
        EXPECT_EQ(SavedData::GetInt(GameManager::BoosterTokensDataString, -1), expected);
    }
    EXPECT_FALSE(ui->IsBoosterUIOpen());
    ui->AddBoosterProgress(0.25f);
    EXPECT_EQ(SavedData::GetInt(GameManager::BoosterTokensDataString, -1), 0);
    EXPECT_TRUE(ui->IsBoosterUIOpen());
    EXPECT_FALSE(world().isGameRunning) << "the wheel pauses the game";
    // The prize flies in while the game stands still, then the window closes and play goes on.
    StepFrames(60 * 3 + 30);
    EXPECT_TRUE(ui->AreItemsMoving());
    StepFrames(60);
    EXPECT_FALSE(ui->IsBoosterUIOpen());
    EXPECT_TRUE(world().isGameRunning);
    // The prize may be either booster, so only the sum is checked.
    EXPECT_EQ(game()->GetBoosterAmount(Booster::JetPack) + game()->GetBoosterAmount(Booster::Magnet), 1);
}

TEST_F(JumperSceneFlowTest, ABoosterButtonShowsItsCountWhenTheFlyInArrivesNotAtCollection) {
    BuildScene();
    JumperUI* ui = JumperUI::Instance.get();
    EXPECT_FALSE(ui->magnetButton->activeSelf());
    EXPECT_EQ(ui->magnetAmountText->text(), "");
    // The stock is raised by the callback, which runs when the picture arrives: not yet after 10
    // frames, but done by frame 60.
    ui->VisualItemMove(HudTarget::MagnetButton, "jumper/magnet", world().player.position,
                       [this] { game()->ChangeBoosterAmount(Booster::Magnet, 1); });
    StepFrames(10);
    EXPECT_EQ(game()->GetBoosterAmount(Booster::Magnet), 0);
    StepFrames(50);
    EXPECT_EQ(game()->GetBoosterAmount(Booster::Magnet), 1);
    EXPECT_TRUE(ui->magnetButton->activeSelf());
    EXPECT_EQ(ui->magnetAmountText->text(), "1");
    // The jet pack's count comes first and the magnet's second.
    EXPECT_EQ(SavedData::GetString(GameManager::BoostersDataString, ""), "0|1");
}

TEST_F(JumperSceneFlowTest, TheCreatureJumpsOnItsOwnSkeletonAndALandingPuffs) {
    BuildScene();
    JumperView* view = game()->view.get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CreatureAnimation(), "idle/bodyFrontIdle01");
    // Scripted by hand and followed with StepUntil, so that the first check falls just after the
    // jump begins, while the start animation still plays.
    input->Finger(0).Press(RightHalf()).Hold(2).Release().Wait(1);
    StepUntil([this] { return world().player.playerState == PlayerState::Jumping; }, 30);
    StepFrames(2);
    EXPECT_EQ(view->CreatureAnimation(), "jump/bodyRightJumpStart01");
    StepFrames(20);
    EXPECT_EQ(view->CreatureAnimation(), "jump/bodyRightJumpFly01") << "the start gives way to the flight";
    StepUntilStill();
    // One frame after the landing is early enough to catch both the landing animation and the
    // puff; 60 frames later both have ended.
    StepFrames(1);
    EXPECT_EQ(view->CreatureAnimation(), "jump/bodyRightJumpEndStrict01");
    EXPECT_GT(view->LiveParticles(), 0u) << "the landing puffs";
    StepFrames(60);
    EXPECT_EQ(view->CreatureAnimation(), "idle/bodyFrontIdle01");
    EXPECT_EQ(view->LiveParticles(), 0u) << "the pieces are gone";
}
