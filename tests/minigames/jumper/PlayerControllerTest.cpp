/*
 * Drives the jumper's player through taps, falls, jetpack flights and the magnet, and checks where
 * it ends up and what reaches the host. A test uses the fixture's world after Start or builds its
 * own JumperWorld on a new FakeHost, then moves simulated time on with Step, StepUntilStill or
 * Tick. Place rewrites single grid tiles before the tap that needs them, so a jump or fall has a
 * known target. Effects outside the player are read from the fake host's calls, balances and
 * stock.
 */
#include <cmath>

#include "tests/minigames/jumper/JumperFixture.h"

using namespace JumperV3;
using jumpertest::JumperTest;

namespace {

// Puts a platform of the kind (or an empty tile) at a grid position, replacing what was drawn.
GridTile* Place(JumperWorld& world, GridPos at, PlatformType type, bool empty = false) {
    LevelGenerator& generator = world.levelGenerator;
    // Whatever stands at this position is cleared first: the platform's item is destroyed and the
    // tile disabled, so AddTile below starts from a free position. With no tile there, both steps
    // are skipped.
    if (GridTile* old = generator.GetTile(at)) {
        if (old->platformItem) old->platformItem->DestroyItemFast();
        generator.EnableTile(at, false);
    }
    auto info = std::make_shared<PlatformInfo>();
    info->type = type;
    BasePlatform* platform = nullptr;
    // For a gap the platform stays null, yet the tile still gets an info with the type, so a gap
    // differs from a leaf only by having no platform.
    if (!empty) {
        platform = generator.TakePlatform(type);
        platform->SetPlatformInfo(info);
    }
    GridTile* tile = generator.AddTile(at, platform);
    tile->platformInfo = info;
    generator.UpdateReferences(tile);
    return tile;
}

}  // namespace

TEST_F(JumperTest, FromTheStartATapJumpsToTheRowZeroLeafOnItsSide) {
    // Each side needs its own world, because the first tap takes the player out of StandingStart.
    for (int side : {0, 1}) {
        jumpertest::FakeHost freshHost;
        JumperWorld fresh(freshHost);
        fresh.UseDefaultCatalogues();
        fresh.Init(0, 5);
        fresh.levelGenerator.GeneratePlatforms();
        ASSERT_EQ(fresh.player.playerState, PlayerState::StandingStart);
        fresh.player.PLayerInput(side);
        // Sixty ticks of 1/60 s make one second, by which time the jump has landed.
        for (int i = 0; i < 60; ++i) fresh.Tick(1.0f / 60);
        EXPECT_EQ(fresh.player.playerState, PlayerState::Standing);
        ASSERT_NE(fresh.player.currentTile, nullptr);
        // Side 1 lands on grid column 5, which is drawn at 2.5; side 0 lands at the mirrored -2.5.
        EXPECT_FLOAT_EQ(fresh.player.position.x, side == 0 ? -2.5f : 2.5f);
        EXPECT_EQ(fresh.player.currentTile->row(), 0);
    }
}

TEST_F(JumperTest, ATapInTheSecondHalfOfAJumpIsQueuedAndOneInTheFirstHalfClearsIt) {
    Start(0);
    // These leaves fix the targets of the taps below: from (5, 0) left is (0, 3), and from (0, 3)
    // right is (5, 6).
    Place(world, {0, 3}, PlatformType::Normal);
    Place(world, {5, 3}, PlatformType::Normal);
    Place(world, {5, 6}, PlatformType::Normal);
    world.player.PLayerInput(1);  // to (5, 0), drawn at 2.5
    // 0.4 s after the tap lies in the second half of the jump, while the 0.1 s used further down
    // lies in the first half.
    Step(0.4f);
    world.player.PLayerInput(0);  // second half: queued
    EXPECT_EQ(world.player.queuedJump, 0);
    StepUntilStill();
    // Should the first wait end at the landing, this short step gets the queued jump under way, so
    // the next wait runs until that jump is over too.
    Step(0.05f);
    // Landed on (5, 0) and went on up-left to (0, 3) by itself.
    StepUntilStill();
    ASSERT_NE(world.player.currentTile, nullptr);
    EXPECT_EQ(world.player.currentTile->gridPos, (GridPos{0, 3}));

    world.player.PLayerInput(1);
    Step(0.1f);
    world.player.PLayerInput(0);  // first half of the jump: dropped
    EXPECT_EQ(world.player.queuedJump, -1);
    // 0.1 s and 0.3 s bring this jump to 0.4 s, so taps are queued again and the later one
    // overwrites the earlier.
    Step(0.3f);
    world.player.PLayerInput(1);
    world.player.PLayerInput(0);  // the last tap of the second half wins
    EXPECT_EQ(world.player.queuedJump, 0);
}

TEST_F(JumperTest, AJumpIntoAGapGoesToTheGapAndDropsToThePlatformUnderIt) {
    Start(0);
    world.player.PLayerInput(1);
    StepUntilStill();
    ASSERT_EQ(world.player.currentTile->gridPos, (GridPos{5, 0}));
    Place(world, {5, 3}, PlatformType::Normal);
    Place(world, {5, 6}, PlatformType::Normal);
    Place(world, {5, 9}, PlatformType::Normal, true);  // the gap
    world.player.PLayerInput(1);  // (5,0) even -> right is (5,3)
    StepUntilStill();
    world.player.PLayerInput(0);  // (5,3) odd -> left is (5,6)
    StepUntilStill();
    ASSERT_EQ(world.player.currentTile->gridPos, (GridPos{5, 6}));
    // (5,6) is even: up-right is (5,9), the gap; two rows under it is (5,3).
    std::vector<std::string> lines;
    // The log is hooked up only now, so the earlier jumps leave no lines and the single line
    // expected below belongs to this fall.
    world.player.log = [&](const std::string& line) { lines.push_back(line); };
    world.player.PLayerInput(1);
    // The state is Falling from the tap on, although the player first has to travel across to the
    // gap.
    EXPECT_EQ(world.player.playerState, PlayerState::Falling);
    // The way to the gap takes 0.5 s and the fall of 9 - 3 = 6 units another 0.548 s, so the two
    // steps, 1.05 s together, just cover both.
    Step(0.5f);
    EXPECT_NEAR(world.player.position.x, PlatformPos({5, 9}).x, 0.01);
    Step(0.55f);
    EXPECT_EQ(world.player.playerState, PlayerState::Standing);
    // The leaf at (5, 6) does not catch the player: from an even row the same column number is
    // up-right, so that leaf lies to the side of the gap.
    EXPECT_EQ(world.player.currentTile->gridPos, (GridPos{5, 3}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "falling height: 6.00");  // sqrt(6 / 20), about 0.55 s
}

TEST_F(JumperTest, FallTimingsFollowTheHeightAndStopAtTwoSeconds) {
    // Each height is a multiple of 6, the distance between two rows that line up. The expected
    // time is sqrt(height / 20), so 6 units take 0.55 s and 24 units take 1.10 s.
    const std::vector<std::pair<float, float>> table = {{6, std::sqrt(6.0f / 20)}, {24, std::sqrt(24.0f / 20)},
                                                        {78, std::sqrt(78.0f / 20)} /* over 2: capped */};
    for (auto [height, expected] : table) {
        jumpertest::FakeHost freshHost;
        JumperWorld fresh(freshHost);
        fresh.Init(100, 3);
        const int top = static_cast<int>(height) + 3;
        fresh.levelGenerator.GeneratePlatforms({-10, -3}, {10, static_cast<float>(top + 6)});
        // A column with nothing between the leaf and the one `height` below it.
        GridTile* from = Place(fresh, {0, top}, PlatformType::OnOff);
        // For a height of 24 the top is 27 and the tiles at 21, 15 and 9 are emptied, which leaves
        // (0, 3) as the first platform below. For a height of 6 the loop does not run.
        for (int y = top - 6; y > 3; y -= 6) Place(fresh, {0, y}, PlatformType::Normal, true);
        Place(fresh, {0, 3}, PlatformType::Normal);
        const int targetY = top - static_cast<int>(height);
        // The player never jumped here, so position, tile and state are set by hand to agree with
        // each other before FallDown starts from them.
        fresh.player.position = PlatformPos({0, top});
        fresh.player.currentTile = from;
        fresh.player.playerState = PlayerState::Standing;
        fresh.player.FallDown(from, true);
        float seconds = 0;
        // The limit of 5 s ends the loop should the fall never finish. Ticks of 1/600 s keep the
        // error of the measured time well under the 0.01 allowed below.
        while (fresh.player.playerState == PlayerState::Falling && seconds < 5) {
            fresh.Tick(1.0f / 600);
            seconds += 1.0f / 600;
        }
        EXPECT_NEAR(seconds, std::min(expected, 2.0f), 0.01) << "falling " << height;
        EXPECT_EQ(fresh.player.currentTile->gridPos.y, targetY);
    }
}

TEST_F(JumperTest, DroppingFromTheLowestRowsEndsAtTheStartHeight) {
    Start(0);
    world.player.PLayerInput(0);
    StepUntilStill();
    GridTile* bottom = world.player.currentTile;
    // No platform lies under row 0, so this drop ends at the start height of -3, one row lower,
    // with no current tile and the state the player began in.
    world.player.FallDown(bottom, true);
    StepUntilStill();
    EXPECT_EQ(world.player.playerState, PlayerState::StandingStart);
    EXPECT_FLOAT_EQ(world.player.position.y, -3);
    EXPECT_EQ(world.player.currentTile, nullptr);
}

TEST_F(JumperTest, TapsAreDroppedWhilePausedAfterTheWinAndDuringAnAd) {
    Start(0);
    // An accepted tap would leave StandingStart, so one player can serve all three cases. Pause
    // and ad are each lifted again before the next case, so every check has a single cause.
    world.PauseGame(true);
    world.player.PLayerInput(1);
    EXPECT_EQ(world.player.playerState, PlayerState::StandingStart);
    world.PauseGame(false);
    host.adShowing = true;
    world.player.PLayerInput(1);
    EXPECT_EQ(world.player.playerState, PlayerState::StandingStart);
    host.adShowing = false;
    // Switching generation off stands for the win here.
    world.levelGenerator.SetGeneration(false);
    world.player.PLayerInput(1);
    EXPECT_EQ(world.player.playerState, PlayerState::StandingStart);
}

// Climbs the way a child would, preferring plain leaves; the level's finish ends it with the
// win before the finish reward is paid.
TEST_F(JumperTest, AClimbReachesTheFinishWhichWinsBeforeItsRewardIsPaid) {
    for (std::uint64_t seed : {1ull, 2ull, 3ull}) {
        jumpertest::FakeHost freshHost;
        JumperWorld fresh(freshHost);
        fresh.UseDefaultCatalogues();
        fresh.Init(3, seed);
        int frames = 0;
        // The climb is over only when the win has been recorded and the latest host call is an
        // award. Awards for items on the way do not end it, because EndGame(true) is then still
        // absent.
        while (freshHost.calls.empty() || freshHost.calls.back().rfind("award", 0) != 0 ||
               std::find(freshHost.calls.begin(), freshHost.calls.end(), "EndGame(true)") == freshHost.calls.end()) {
            // The limit is 7200 frames, two simulated minutes, so a climb that gets stuck fails
            // with its seed and height instead of looping on.
            ASSERT_LT(++frames, 60 * 120) << "seed " << seed << " stuck at " << fresh.player.position.y;
            fresh.Tick(1.0f / 60);
            PlayerController& p = fresh.player;
            if (p.InTheAir() || (!freshHost.calls.empty() && freshHost.calls.back() == "award star,3")) continue;
            // The side alternates from frame to frame and stays as chosen here when there is no
            // current tile, as at the start, or when neither neighbour is usable.
            int side = frames % 2;
            if (p.currentTile) {
                auto usable = [](GridTile* t) { return t && t->Platform() && t->canBeInteracted; };
                auto plain = [&](GridTile* t) { return usable(t) && t->platformInfo->type == PlatformType::Normal; };
                // Plain leaves go before other usable ones, and left goes before right within each
                // kind.
                if (plain(p.currentTile->left)) side = 0;
                else if (plain(p.currentTile->right)) side = 1;
                else if (usable(p.currentTile->left)) side = 0;
                else if (usable(p.currentTile->right)) side = 1;
            }
            p.PLayerInput(side);
        }
        auto win = std::find(freshHost.calls.begin(), freshHost.calls.end(), "EndGame(true)");
        ASSERT_NE(win, freshHost.calls.end());
        // The loop ended with an award as the last call, so the win is not the last entry and win
        // + 1 can be read.
        EXPECT_EQ(*(win + 1), "award star,3") << "the finish reward comes after the win";
        ASSERT_NE(fresh.player.currentTile, nullptr) << testing::PrintToString(freshHost.calls);
        EXPECT_EQ(fresh.player.currentTile->row(), fresh.currentLevelHeight);
    }
}

TEST_F(JumperTest, TheJetpackFromTheStartFliesToRowTwentyFourAndCollectsOnTheWay) {
    Start(100, 4);
    host.stock[0] = 1;
    world.jetPack.Use();
    EXPECT_EQ(world.player.playerState, PlayerState::FlyingUp);
    EXPECT_EQ(host.stock[0], 0);
    EXPECT_TRUE(world.jetPack.rocketOnPlayer);
    world.jetPack.Use();  // in the air: nothing
    Step(4.5f);
    EXPECT_EQ(world.player.playerState, PlayerState::Standing);
    ASSERT_NE(world.player.currentTile, nullptr);
    // Rows count from 0, so row 24 is the 25th row above the start.
    EXPECT_EQ(world.player.currentTile->row(), 24);
    EXPECT_FALSE(world.jetPack.rocketOnPlayer);
    EXPECT_GT(host.balances["star"], 0) << "items on the way were collected";
    world.jetPack.Use();  // empty stock
    EXPECT_EQ(world.player.playerState, PlayerState::Standing);
}

TEST_F(JumperTest, AFlightPastTheFinishEndsWithTheFinishJump) {
    Start(0, 4);  // finish row 10
    host.stock[0] = 1;
    world.jetPack.Use();
    // A full flight would reach row 24, well past the finish, so the player has to come down on
    // row 10 with the win recorded and the finish reward paid last.
    Step(6);
    ASSERT_NE(world.player.currentTile, nullptr);
    EXPECT_EQ(world.player.currentTile->row(), 10);
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "EndGame(true)"), host.calls.end());
    EXPECT_EQ(host.calls.back(), "award star,3");
}

TEST_F(JumperTest, TheMagnetPullsItemsAndExpiresAfterTwentyFourLandings) {
    Start(2, 8);
    host.stock[1] = 2;
    world.magnet.Use();
    EXPECT_TRUE(world.isMagnetActive);
    world.magnet.Use();  // already on: nothing
    EXPECT_EQ(host.stock[1], 1);
    Step(0.7f);
    EXPECT_GT(host.balances["star"], 0) << "items in the circle flew in";
    // Invoking OnJump with 1 counts as a landing one row higher without any real jump: 23 of them
    // leave the magnet on and the 24th ends it.
    for (int i = 0; i < 23; ++i) world.player.OnJump.Invoke(1);
    EXPECT_TRUE(world.isMagnetActive);
    world.player.OnJump.Invoke(1);
    EXPECT_FALSE(world.isMagnetActive);

    // A jetpack flight counts its 25 rows and ends the magnet on arrival.
    world.magnet.Use();
    host.stock[0] = 1;
    world.jetPack.Use();
    EXPECT_TRUE(world.isMagnetActive);
    // The flight's 25 rows are more than the magnet's 24, so one arrival is enough to use it up.
    Step(4.5f);
    EXPECT_FALSE(world.isMagnetActive);
}

TEST_F(JumperTest, APulledItemIsPaidOnceEvenWhenThePlayerLandsOnItsLeaf) {
    Start(2, 8);
    Place(world, {5, 3}, PlatformType::Normal);
    GridTile* tile = world.levelGenerator.GetTile({5, 3});
    auto* coin = static_cast<CurrencyItem*>(world.levelGenerator.SpawnPlatformItem(tile, PlatformItemType::Currency));
    // The coin pays in marble, which keeps it apart from the stars that the level's own items pay.
    coin->SetCurrency(1, "marble");
    world.player.PLayerInput(1);
    StepUntilStill();
    host.stock[1] = 1;
    world.magnet.Use();
    // The jump starts while the magnet is already pulling, so the coin can be reached both by the
    // pull and by the landing on its leaf.
    world.player.PLayerInput(1);
    StepUntilStill();
    // One more second lets a pull still under way finish; a second payment would then show as 2.
    Step(1);
    EXPECT_EQ(host.balances["marble"], 1);
    EXPECT_EQ(world.GetCollectedCurrency("marble"), 1);
}
